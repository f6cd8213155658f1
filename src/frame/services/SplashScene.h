#pragma once
// The splash: applies the stored display settings, makes the process-wide
// input and UI event objects, shows the publisher's mark and then the
// studio's while the next scene loads held back, builds the manager set and
// lets the next scene in: the opening on the very first launch, else the hub.
// It lasts at least 4 s.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class UIGraphic;
struct AsyncOperation;
}  // namespace engine

namespace game {

class SplashScene : public engine::Component {
public:
    static constexpr const char* IS_NOT_FIRST_GAME = "IS_NOT_FIRST_GAME";
    static constexpr const char* kOpeningScene = "OpeningScene";
    static constexpr const char* kHubScene = "Basement";

    engine::Ref<engine::UIGraphic> publisherLogo;
    engine::Ref<engine::UIGraphic> hbLogo;  // fully transparent on creation
    engine::Ref<engine::GameObject> advise;  // hidden on creation

    // The settings subsystem registers what applies the stored display
    // settings (vertical sync, render resolution, frame rate).
    using SettingsApplier = void (*)();
    static void SetSettingsApplier(SettingsApplier applier);

    // Creation: the studio mark made clear, the advice hidden.
    void Awake() override;
    // Settings, the lasting objects, then the splash routine.
    void Start() override;
    // A launch that ends during the splash keeps what it stored (the first-launch flag).
    void OnApplicationQuit() override;

    engine::Routine LoadBasement();
    // The load of the next scene, held back until the splash ends.
    const std::shared_ptr<engine::AsyncOperation>& operation() const { return operation_; }

private:
    std::shared_ptr<engine::AsyncOperation> operation_;
};

}  // namespace game
