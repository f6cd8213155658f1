#pragma once
// The sixth core manager: the window manager (windows by key, the window
// stack, menu input to the top window).

#include <string>

#include "frame/ports/IUIManager.h"

namespace game {

class UIManager : public IUIManager {
public:
    void Init() override;
    void Release() override;
    void Update() override;

    void OpenUIWindow(const std::string& key) override;
    void CloseUIWindow(const std::string& key) override;
    bool HasTopUI() const override;
    void ShowSavingTip() override;
    void OpenUnlockManualTip(const std::string& key) override;
};

}  // namespace game
