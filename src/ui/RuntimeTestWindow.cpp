/*
 * Turns a click on one of the window's buttons into a method call chosen by name. Init walks the
 * tree below the window and gives each object that has both a command component and a button a
 * listener. The listener calls Run, which looks the name up in a table of methods. The window
 * itself sits in a per-world singleton slot and is built from its template on demand. Commands
 * fetch their managers at the moment they run and do nothing when one is absent. Those that would
 * alter the shared run directly ask RefusedOnGuest before they change anything.
 */
#include "ui/RuntimeTestWindow.h"


#include <charconv>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/data/Config.h"
#include "frame/ports/ILevelManager.h"
#include "frame/ports/ILootManager.h"
#include "ui/UIManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IPlayerObject.h"
#include "frame/ports/ISceneStorageManager.h"
#include "frame/services/AchievementManager.h"

namespace game {
namespace {

// Both field tables work by being constructed during static initialisation; nothing below reads
// the two constants.
const auto windowFields = engine::ComponentFields<RuntimeTestWindow>("RuntimeTestWindow")
    .Ref("input", &RuntimeTestWindow::input)
    .Ref("createBtn", &RuntimeTestWindow::createBtn);

const auto commandFields = engine::ComponentFields<RuntimeTestCommand>("RuntimeTestCommand")
    .Text("command", &RuntimeTestCommand::command)
    .Int("level", &RuntimeTestCommand::level);

// The one window of a world.
struct RuntimeTestWindowRef {
    // Tested before use; while it is empty, SharedInstance builds the window again.
    engine::Ref<RuntimeTestWindow> window;
};

// The levels in run order, with the first room scene each needs: a level
// whose scenes are not built yet is only logged.
struct LevelStep {
    LevelCategory level;
    const char* firstScene;
};
// Position matters: level n is entry n - 1, and the entries after it become the rest of the run.
// An entry inserted in the middle renumbers the levels that the jump buttons carry.
constexpr LevelStep kLevels[] = {
    {LevelCategory::Forest, "Forest_Normal_01"},   {LevelCategory::Desert, "Desert_Normal_01"},
    {LevelCategory::SnowWorld, "SnowWorld_Normal_01"}, {LevelCategory::Mushroom, "Mushroom_Normal_01"},
    {LevelCategory::Final, "Final_Normal_01"},
};

// Asks the current world's own scenes first, then the global ones. Without a world the answer is
// false.
bool SceneExists(std::string_view name) {
    engine::World* w = engine::World::Current();
    return w && (w->scenes().Exists(name) || engine::SceneManager::ExistsGlobal(name));
}

}  // namespace

RuntimeTestWindow* RuntimeTestWindow::SharedInstance() {
    engine::World* w = engine::World::Current();
    if (!w || !w->isPlaying()) return nullptr;
    // A reference into the world's slot, not a copy, so the assignment further down is what later
    // calls find.
    RuntimeTestWindowRef& ref = w->Singleton<RuntimeTestWindowRef>();
    if (ref.window) return ref.window.get();
    engine::GameObject* go = UIManager::MakeHidden(TemplatePath);
    if (!go) {
        engine::Log::Error("RuntimeTestWindow: no window template '{}'", TemplatePath);
        return nullptr;
    }
    ref.window = engine::MakeRef(go->GetComponent<RuntimeTestWindow>());
    if (!ref.window) {
        engine::Log::Error("RuntimeTestWindow: '{}' has no RuntimeTestWindow", TemplatePath);
        // The slot stays empty on this path, so the next call builds another object. Destroying
        // this one keeps failed calls from piling up hidden objects.
        w->Destroy(go);
    }
    return ref.window.get();
}

void RuntimeTestWindow::Pop() {
    engine::GameObject& go = gameObject();
    if (go.activeSelf()) {
        go.SetActive(false);
        return;
    }
    go.SetActive(true);
    // The selection gives keyboard and controller navigation a place to start. Without an event
    // system or a bound button the window still opens.
    if (engine::EventSystem* events = engine::EventSystem::Current(world()); events && createBtn)
        events->SetSelectedGameObject(&createBtn->gameObject());
}

// Each run adds listeners, so a second one would make every click run its command twice. Awake
// tests isInit for this reason.
void RuntimeTestWindow::Init() {
    UIBase::Init();
    // Depth-first walk with its own stack instead of recursion. It starts at the window itself, so
    // buttons are found at any depth.
    std::vector<engine::Transform*> open{&transform()};
    while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        for (size_t i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
        auto* cmd = t->gameObject().GetComponent<RuntimeTestCommand>();
        auto* button = t->gameObject().GetComponent<engine::Button>();
        if (!cmd || !button) continue;
        engine::Ref<RuntimeTestWindow> self = engine::MakeRef(this);
        // Name and level are copied, so editing the component afterwards does not change what the
        // button runs. The window is held through a Ref that is tested at each click, not through
        // a bare this.
        button->onClick.AddListener([self, name = cmd->command, level = cmd->level] {
            if (self) self->Run(name, level);
        });
    }
}

void RuntimeTestWindow::Run(std::string_view command, int level) {
    using Command = void (RuntimeTestWindow::*)();
    // Built once, on the first call. A new command needs an entry here as well as its method, or
    // its button ends at the warning below.
    static const std::pair<std::string_view, Command> commands[] = {
        {"CreateItem", &RuntimeTestWindow::CreateItem},
        {"AddGold", &RuntimeTestWindow::AddGold},
        {"AddCore", &RuntimeTestWindow::AddCore},
        {"KillEnemy", &RuntimeTestWindow::KillEnemy},
        {"SetAchievementProgress", &RuntimeTestWindow::SetAchievementProgress},
        {"GameClear", &RuntimeTestWindow::GameClear},
        {"ResetAllAchievement", &RuntimeTestWindow::ResetAllAchievement},
        {"UnlockWeapon", &RuntimeTestWindow::UnlockWeapon},
        {"UnlockEnemy", &RuntimeTestWindow::UnlockEnemy},
        {"UnlockAllAchievement", &RuntimeTestWindow::UnlockAllAchievement},
        {"ResetUnlock", &RuntimeTestWindow::ResetUnlock},
        {"JumpBossRoom", &RuntimeTestWindow::JumpBossRoom},
    };
    // JumpLevel takes an argument, so it does not fit the table's member pointer type and is
    // matched by hand.
    if (command == "JumpLevel") return JumpLevel(level);
    // Names must match exactly, including upper and lower case.
    for (const auto& [name, run] : commands)
        if (name == command) return (this->*run)();
    engine::Log::Warning("RuntimeTestWindow: no command '{}'", command);
}

// Commands call this before their first change and return at once when it is true.
bool RuntimeTestWindow::RefusedOnGuest(std::string_view command) const {
    if (!IsNetworkGuest()) return false;
    engine::Log::Info("RuntimeTestWindow: {} changes the shared run; only the host can", command);
    return true;
}

void RuntimeTestWindow::CreateItem() {
    if (RefusedOnGuest("CreateItem")) return;
    const std::string text = input ? input->text() : std::string();
    int id = 0;
    // Parsing stops at the first character that does not fit: "12a" yields 12 but leaves end at
    // the 'a', so the end test below rejects it. Leading spaces and a plus sign are refused, and a
    // number too big for int sets ec. A negative number does pass.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        engine::Log::Warning("RuntimeTestWindow: the loot ID '{}' is not a whole number", text);
        return;
    }
    ILootManager* loot = GameManager::GetManager<ILootManager>();
    engine::GameObject* item = loot ? loot->GenerateItem(id) : nullptr;
    if (!item) return;
    // The item appears where the tagged player stands, or at the origin when there is none. It is
    // placed before EnableLoot gets it.
    const engine::GameObject* player = world().FindWithTag("Player");
    item->transform().SetPosition(player ? player->transform().position() : engine::Vector3{});
    loot->EnableLoot(item);
}

void RuntimeTestWindow::AddGold() {
    LogicManager* logic = GameManager::GetManager<LogicManager>();
    if (!logic) return;
    // The wallet's own change: a guest's raise goes to the host, which refuses it.
    for (IPlayerObject* p : logic->GetPlayerCreatures()) p->SetCoin(p->Coin() + 100);
}

void RuntimeTestWindow::AddCore() {
    if (DataManager* data = GameManager::GetManager<DataManager>()) data->SetCore(data->Core() + 100);
}

void RuntimeTestWindow::KillEnemy() {
    if (RefusedOnGuest("KillEnemy")) return;
    if (LogicManager* logic = GameManager::GetManager<LogicManager>()) logic->KillAllMonsters();
}

void RuntimeTestWindow::SetAchievementProgress() {
    // Relative: each press asks for another 50, while UnlockAllAchievement passes the target
    // itself.
    if (AchievementManager* a = GameManager::GetManager<AchievementManager>())
        a->MakeAchievementProgressAdd(AchievementType::kill_apple_100, 50);
}

void RuntimeTestWindow::GameClear() {
    if (RefusedOnGuest("GameClear")) return;
    // Tested before the storage manager is asked, so an absent scene leaves the player where they
    // are.
    if (!SceneExists(EndingScene)) {
        engine::Log::Info("RuntimeTestWindow: GameClear: the scene '{}' is not built yet", EndingScene);
        return;
    }
    if (ISceneStorageManager* store = ISceneStorageManager::SharedInstance())
        store->LoadNewScene(EndingScene, nullptr);
}

void RuntimeTestWindow::ResetAllAchievement() {
    if (AchievementManager* a = GameManager::GetManager<AchievementManager>()) a->ResetAllAchievement();
}

void RuntimeTestWindow::UnlockWeapon() {
    DataManager* data = GameManager::GetManager<DataManager>();
    if (!data || !data->config) return;
    std::vector<std::string> keys;
    // The keys are copied out first, so whatever SetManualItemUnlock does to the data cannot
    // disturb a loop over the configuration rows.
    for (const WeaponDefine& row : data->config->Weapon) keys.push_back(row.Key);
    for (const std::string& key : keys) data->SetManualItemUnlock(key);
}

void RuntimeTestWindow::UnlockEnemy() {
    DataManager* data = GameManager::GetManager<DataManager>();
    if (!data || !data->config) return;
    std::vector<std::string> keys;
    // Copied before unlocking for the same reason as in UnlockWeapon.
    for (const EnemyDefine& row : data->config->Enemy) keys.push_back(row.Key);
    for (const std::string& key : keys) data->SetManualItemUnlock(key);
}

void RuntimeTestWindow::UnlockAllAchievement() {
    DataManager* data = GameManager::GetManager<DataManager>();
    AchievementManager* a = GameManager::GetManager<AchievementManager>();
    if (!data || !data->config || !a) return;
    for (const AchievementDefine& row : data->config->Achievement) {
        // A row with a target is moved to that target, so 100 in the row asks for progress 100.
        // Zero means there are no steps to count, and the achievement is granted outright.
        if (row.Progress != 0) a->MakeAchievementProgressTo(row.AchievementType, uint32_t(row.Progress));
        else a->MakeAchievement(row.AchievementType);
    }
}

void RuntimeTestWindow::ResetUnlock() {
    // The method's name is narrower than the call: it asks for all data to be deleted, not just
    // the unlocks.
    if (DataManager* data = GameManager::GetManager<DataManager>()) data->DeleteAllData();
}

void RuntimeTestWindow::JumpLevel(int level) {
    // A button whose level was left at the default 0 ends here without a log. The cast keeps the
    // comparison signed.
    if (level < 1 || level > int(std::size(kLevels))) return;
    if (RefusedOnGuest("JumpLevel")) return;
    const LevelStep& step = kLevels[level - 1];
    if (!SceneExists(step.firstScene)) {
        engine::Log::Info("RuntimeTestWindow: JumpLevel({}): that level is not built yet", level);
        return;
    }
    ILevelManager* levels = GameManager::GetManager<ILevelManager>();
    if (!levels) return;
    std::vector<LevelCategory> rest;
    // The one-based level is also the index of the entry after it. For level 2 the step is entry
    // 1, Desert, and the rest is SnowWorld, Mushroom, Final; for level 5 the rest is empty.
    for (size_t i = size_t(level); i < std::size(kLevels); ++i) rest.push_back(kLevels[i].level);
    levels->JumpLevel(std::move(rest), step.level);
}

void RuntimeTestWindow::JumpBossRoom() {
    if (RefusedOnGuest("JumpBossRoom")) return;
    if (ILevelManager* levels = GameManager::GetManager<ILevelManager>()) levels->LoadRoom(RoomCategory::Boss);
}

}  // namespace game
