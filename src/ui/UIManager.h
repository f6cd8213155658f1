#pragma once
// The sixth core manager: the window manager (windows by key, the window
// stack, menu input to the top window).

#include <string>

#include "engine/core/Signal.h"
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
    void OpenUnlockManualTip(const std::string& key) override;
    void OpenMessageWindow(const std::string& mainTerm, const std::string& subTerm,
                           std::function<void()> action) override;
    void ShowAccumulatorBar(int id, ICreature* creature, float duration, int level, bool isDisplay) override;
    int EndAccumulatorBar(int id) override;

    // Shows the saving tip when the interface has one; called on every
    // finished save once the manager set is built.
    virtual void ShowSavingTip();

private:
    // Reset in Release: the world's signal may go before this manager does.
    engine::ScopedConnection<const std::string&> onSaved;
};

}  // namespace game
