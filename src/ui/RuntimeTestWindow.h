#pragma once
// The developer test window: buttons that change the running game and the
// stored progress at once (spawn a loot item by ID, coins, cores, kill the
// monsters, achievements, codex unlocks, wipe the stored data, level jumps,
// the ending). It is no keyed window: made on first use from
// "UI/RuntimeTestWindow", kept across scene loads, and toggled by the test
// button, which exists only in test mode. While shown it is on the window
// stack like any window; its buttons work by pointer and by the toolkit's
// navigation, so it takes no menu actions of its own.
//
// Each button of the layout carries a RuntimeTestCommand naming what it runs.
// On a guest the commands that change the shared run (CreateItem,
// KillEnemy, GameClear, the jumps) log and do nothing; AddGold asks the
// host through the wallet, which refuses a raise; the device's own progress
// changes on a guest too.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace game {

class RuntimeTestWindow : public UIBase {
public:
    static constexpr const char* TemplatePath = "UI/RuntimeTestWindow";
    static constexpr const char* EndingScene = "EndingRoom";

    // The loot ID typed for CreateItem.
    engine::Ref<engine::InputField> input;
    // Selected when the window opens.
    engine::Ref<engine::Button> createBtn;

    // The window, made (hidden, persistent) on first use; nullptr while the
    // world is not playing or the template is missing (logged).
    static RuntimeTestWindow* SharedInstance();
    // Hides the window when shown; shows it, selecting createBtn, when hidden.
    void Pop();

    // Wires every RuntimeTestCommand button below the window.
    void Init() override;

    // Runs a command by its name (a level for JumpLevel); an unknown name is logged.
    void Run(std::string_view command, int level = 0);

    void CreateItem();
    void AddGold();
    void AddCore();
    void KillEnemy();
    void SetAchievementProgress();
    void GameClear();
    void ResetAllAchievement();
    void UnlockWeapon();
    void UnlockEnemy();
    void UnlockAllAchievement();
    void ResetUnlock();
    // 1 forest, 2 desert, 3 snow world, 4 mushroom, 5 final; others do nothing.
    void JumpLevel(int level);
    void JumpBossRoom();

private:
    // On a guest: logs that the command changes the shared run, and true.
    bool RefusedOnGuest(std::string_view command) const;
};

// Beside a button of the window: the command it runs.
class RuntimeTestCommand : public engine::Component {
public:
    std::string command;
    int level = 0;
};

}  // namespace game
