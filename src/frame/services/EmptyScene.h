#pragma once
// The first scene: settles the language, asks for the storage permission
// and goes on to "Splash" whatever the answer. A denial shows one of two
// panels, whose buttons ask again or go on.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace game {

class EmptyScene : public engine::Component {
public:
    static constexpr const char* STORAGE_PERMISSION = "android.permission.READ_EXTERNAL_STORAGE";
    static constexpr const char* kSplashScene = "Splash";

    engine::Ref<engine::GameObject> permissionInfo;  // shown when denied
    engine::Ref<engine::GameObject> confirmInfo;     // shown when denied for good
    engine::Ref<engine::Button> requestBtn;
    engine::Ref<engine::Button> cancelBtn;
    engine::Ref<engine::Button> confirmBtn;

    // A stored language wins; else the device's, mapped onto the languages
    // the game has, which is then stored with "IS_CHINESE". The language made current.
    static std::string SettleLanguage(const std::string& deviceLanguage);

    bool CheckPermissions() const;
    void RequestPermission();
    void LoadScene();
    void TryToLoad();
    void ShowPermissionInfoWindow();
    void ShowConfirmInfoWindow();

    // Language, panels hidden, the permission, the buttons wired.
    void Start() override;
    // "UICancel" from the first player who pressed it goes on while a panel shows.
    void Update() override;

private:
    bool loading_ = false;
};

}  // namespace game
