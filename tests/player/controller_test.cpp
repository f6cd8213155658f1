// The input controller read from a virtual controller: what it sends to the
// creature it controls frame by frame, the aim from the sticks, the stops
// of a full-screen window, a block and a cut-scene, the out-of-map rescue
// and the vibration.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "FrameFakes.h"
#include "PlayerTestSupport.h"
#include "engine/input/InputManager.h"
#include "engine/tilemap/Tilemap.h"
#include "frame/GlobalConstant.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "ui/UIManager.h"

namespace game::player_test {
namespace {

namespace Pad = engine::JoystickElement;
using engine::Vector2;

// Notes every command the controller gives, one frame's worth at a time.
struct Recorder : IPlayerControl {
    // Kept in the order of arrival. Nothing clears it but Frame(), so after a plain Frames(n) it
    // holds the commands of several frames.
    std::vector<std::string> calls;
    // The tests compare this text literally. The g format drops trailing zeros, so a unit
    // direction reads "Move(1,0)" and a stop reads "Move(0,0)".
    void CommandMove(Vector2 d) override { calls.push_back(fmt::format("Move({:g},{:g})", d.x, d.y)); }
    void CommandAim(Vector2 d, bool isDir) override {
        // The name tells a direction from a world point. Two fixed decimals make the text
        // predictable: half a stick to the right reads "AimDir(0.50,0.00)".
        calls.push_back(fmt::format("{}({:.2f},{:.2f})", isDir ? "AimDir" : "AimAt", d.x, d.y));
    }
    void CommandAttackStart() override { calls.push_back("AttackStart"); }
    void CommandAttack() override { calls.push_back("Attack"); }
    void CommandAttackEnd() override { calls.push_back("AttackEnd"); }
    void CommandInteractionStart() override { calls.push_back("InteractionStart"); }
    void CommandInteractionEnd() override { calls.push_back("InteractionEnd"); }
    void CommandSwitch() override { calls.push_back("Switch"); }
    void CommandPrepair() override { calls.push_back("Prepair"); }
    void CommandMainSkillStart() override { calls.push_back("MainSkillStart"); }
    void CommandMainSkillEnd() override { calls.push_back("MainSkillEnd"); }
    void CommandMinorSkill() override { calls.push_back("MinorSkill"); }
    // The calls of one frame other than moves and aims.
    std::vector<std::string> Actions() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind("Move", 0) != 0 && c.rfind("Aim", 0) != 0) out.push_back(c);
        return out;
    }
    // rfind with position 0 matches at the start of the text and nowhere else. "Aim" therefore
    // counts both AimDir and AimAt, while "AimDir(0.20" leaves the second coordinate open.
    int Count(std::string_view prefix) const {
        int n = 0;
        for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
};

// A window manager whose full-screen window is opened by the test.
struct WindowUI : UIManager {
    // Read anew at each HasTopUI() call, so a test can open and close the window between two
    // frames.
    bool top = false;
    bool HasTopUI() const override { return top; }
};

// Something the aim assist may lock onto.
struct Mark : engine::Component, IAimable {
    // MarkAt overwrites this, with 0 unless the caller gives a priority.
    float priority = 1;
    // Clearing this turns CanAim() false while the object and its collider stay in the world,
    // which is a different case from destroying the object.
    bool alive = true;
    float AimPriority() const override { return priority; }
    // The creatures' own rule: a dead one is not aimed at.
    bool CanAim() const override { return alive; }
    engine::Vector3 AimPos() const override { return transform().position(); }
};

// Set before the world builds its managers.
struct WindowSlot {
    fakes::ScopedManagerClass<UIManager> ui{"UIManager", [] { return std::make_unique<WindowUI>(); }};
};

// The order of the bases matters. C++ constructs them left to right, so the replaced window
// manager is registered before PlayerWorld comes up, and it is withdrawn after PlayerWorld has
// gone.
struct ControllerTest : WindowSlot, PlayerWorld {
    ControllerTest() {
        // Both settings are written for each test, because some tests switch them off and the next
        // one must not depend on what was left behind.
        HalbrookPlayerPrefs::SetBool(std::string(GlobalConstant::IS_AUTO_AIM_MOBILE), true);
        HalbrookPlayerPrefs::SetBool(std::string(GlobalConstant::IS_JOYSTICK_VIBRATE), true);
        auto& input = world.Singleton<engine::InputManager>();
        pad = &input.AddVirtualController();
        player = Player();
        ctrl = player->GetComponent<PlayerController>();
        // The pad has to be added first: its input player is looked up from it here, and at(0)
        // throws if the pad belongs to no player.
        ctrl->Setup(input.PlayersOf(*pad).at(0));
    }
    // Commands go to the recorder rather than the player.
    void Record() { ctrl->controlTarget = &rec; }
    // One frame; the recorder then holds what that frame sent.
    std::vector<std::string> Frame() {
        // Cleared before the frame runs, so the returned actions belong to this frame alone. Moves
        // and aims are left out of the result but can still be counted in rec.calls afterwards.
        rec.calls.clear();
        Frames(1);
        return rec.Actions();
    }
    // The axes keep their values until the next call, so a stick stays pushed over any number of
    // frames. Passing {} centres it.
    void Stick(int x, int y, Vector2 v) {
        pad->SetAxis(x, v.x);
        pad->SetAxis(y, v.y);
    }
    // The world owns the mark. A test that needs it gone goes through world.Destroy and must then
    // drop its own pointer.
    engine::GameObject* MarkAt(engine::Vector3 at, float priority = 0, const char* layer = "Enemy") {
        engine::GameObject* go = world.CreateGameObject("Mark");
        go->SetLayer(engine::Layers::NameToLayer(layer));
        go->transform().SetPosition(at);
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        go->AddComponent<Mark>()->priority = priority;
        return go;
    }
    // Walls go on the "Terrain" layer. The rescue test's floor is found by the tag "Terrain"
    // instead, so the two are not interchangeable.
    engine::GameObject* WallAt(engine::Vector3 at, Vector2 size) {
        engine::GameObject* go = world.CreateGameObject("Wall");
        go->SetLayer(engine::Layers::NameToLayer("Terrain"));
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return go;
    }

    engine::Controller* pad = nullptr;
    PlayerObject* player = nullptr;
    PlayerController* ctrl = nullptr;
    Recorder rec;
};

// The dead zone is measured on the squared length: 0.3 gives 0.09 and is still inside, 0.31 gives
// 0.0961 and is outside. Beyond it the deflection no longer matters, as the direction is sent with
// length 1.
TEST_F(ControllerTest, TheMoveStickSendsAUnitDirectionOnlyBeyondTheDeadZone) {
    Record();
    struct Case {
        Vector2 stick;
        const char* move;
    } cases[] = {
        {{0.3f, 0}, "Move(0,0)"},      // squared length 0.09 exactly
        {{0.31f, 0}, "Move(1,0)"},     // just beyond: the unit direction
        {{0, -0.35f}, "Move(0,-1)"},   // whatever the deflection
        {{1, 0}, "Move(1,0)"},
    };
    for (const Case& c : cases) {
        Stick(Pad::LeftStickX, Pad::LeftStickY, c.stick);
        Frame();
        // Exactly one match also shows that a resting stick still sends its Move(0,0) in the
        // frame, rather than sending nothing.
        EXPECT_EQ(rec.Count(c.move), 1) << c.stick.x << "," << c.stick.y << ": " << fmt::format("{}", fmt::join(rec.calls, " "));
    }
}

// Both buttons act on their release, not on the press. When the two releases fall in one frame the
// reload wins and the switch is dropped; Y released alone still switches.
TEST_F(ControllerTest, PrepairAndSwitchReleasedTogetherOnlyReload) {
    Record();
    pad->SetButton(Pad::B, true);
    pad->SetButton(Pad::Y, true);
    // The press needs a frame of its own. Without it the buttons would go down and up between two
    // updates and there would be no release to see.
    Frame();
    pad->SetButton(Pad::B, false);
    pad->SetButton(Pad::Y, false);
    EXPECT_EQ(Frame(), std::vector<std::string>{"Prepair"});
    pad->SetButton(Pad::Y, true);
    Frame();
    pad->SetButton(Pad::Y, false);
    EXPECT_EQ(Frame(), std::vector<std::string>{"Switch"});
}

// Frame by frame the button gives a start, an empty frame, one Attack per held frame, and an end.
// The end takes the place of that frame's Attack, and nothing follows it.
TEST_F(ControllerTest, AttackStartsAtThePressWaitsAFrameThenAttacksEveryFrame) {
    Record();
    pad->SetButton(Pad::RightShoulder, true);
    using V = std::vector<std::string>;
    EXPECT_EQ(Frame(), V{"AttackStart"});
    EXPECT_EQ(Frame(), V{}) << "no attack in the frame after the press";
    EXPECT_EQ(Frame(), V{"Attack"});
    EXPECT_EQ(Frame(), V{"Attack"});
    pad->SetButton(Pad::RightShoulder, false);
    EXPECT_EQ(Frame(), V{"AttackEnd"});
    EXPECT_EQ(Frame(), V{});
}

TEST_F(ControllerTest, TheFireStickAimsAndAttacksOnlyWithAimAssistOff) {
    Record();
    using V = std::vector<std::string>;
    // On (the default): it aims once beyond 0.09 and never attacks.
    Stick(Pad::RightStickX, Pad::RightStickY, {0.2f, 0});  // squared 0.04
    EXPECT_EQ(Frame(), V{});
    EXPECT_EQ(rec.Count("AimDir(0.20"), 0);
    // The squared length 0.25 is beyond 0.09. The aim carries the deflection as it is, 0.50,
    // unlike the move stick, which is brought to length 1.
    Stick(Pad::RightStickX, Pad::RightStickY, {0.5f, 0});
    EXPECT_EQ(Frame(), V{});
    EXPECT_EQ(rec.Count("AimDir(0.50,0.00)"), 1);
    // The stick is centred before the setting changes, so that the push below starts from rest and
    // counts as a fresh AttackStart.
    Stick(Pad::RightStickX, Pad::RightStickY, {});
    EXPECT_EQ(Frame(), V{});

    // Off: beyond 0.01 it aims, and push, hold and release act as Attack.
    HalbrookPlayerPrefs::SetBool(std::string(GlobalConstant::IS_AUTO_AIM_MOBILE), false);
    // The same deflection that was ignored above now counts, since 0.04 is beyond 0.01. The
    // setting takes effect in the middle of play, with no new Setup.
    Stick(Pad::RightStickX, Pad::RightStickY, {0.2f, 0});
    EXPECT_EQ(Frame(), V{"AttackStart"});
    EXPECT_EQ(rec.Count("AimDir(0.20,0.00)"), 1);
    EXPECT_EQ(Frame(), V{"Attack"}) << "the stick has no wait after its start";
    Stick(Pad::RightStickX, Pad::RightStickY, {});
    EXPECT_EQ(Frame(), V{"AttackEnd"});
}

TEST_F(ControllerTest, AStickPlayerAimsAtATargetOrStraightSidewaysOrNotAtAll) {
    Record();
    // The optional is the point of interest: an entry without a value means the cursor was updated
    // but has no point to show.
    std::vector<std::optional<engine::Vector3>> cursor;
    ctrl->OnUpdateGunAimPos.Connect([&](std::optional<engine::Vector3> at, GunAimMode) { cursor.push_back(at); });
    // Both sticks idle, nothing about: no aim and a cursor without a point.
    pad->SetButton(Pad::Start, true);  // the pad becomes the active controller
    Frame();
    pad->SetButton(Pad::Start, false);
    Frame();
    EXPECT_EQ(rec.Count("Aim"), 0);
    ASSERT_FALSE(cursor.empty());
    // This tests whether the last entry holds a value, not whether its point is zero.
    EXPECT_FALSE(cursor.back());
    // The move stick pushed left and up: straight left.
    Stick(Pad::LeftStickX, Pad::LeftStickY, {-0.6f, 0.6f});
    Frame();
    // Only the sideways sign of the move stick counts here: (-0.6, 0.6) becomes (-1, 0), with the
    // upward part dropped.
    EXPECT_EQ(rec.Count("AimDir(-1.00,0.00)"), 1) << fmt::format("{}", fmt::join(rec.calls, " "));
    Stick(Pad::LeftStickX, Pad::LeftStickY, {});
    // A target in range: aimed at, once the 0.2 s cache has passed.
    MarkAt({3, 1, 0});
    // 15 frames at 60 a second are 0.25 s, enough to outlast the earlier search that found
    // nothing. The frame after them is recorded alone, so one AimAt is expected.
    Frames(15);
    Frame();
    EXPECT_EQ(rec.Count("AimAt(3.00,1.00)"), 1) << fmt::format("{}", fmt::join(rec.calls, " "));
}

TEST_F(ControllerTest, AFullScreenWindowStopsThePlayerOnce) {
    Record();
    // The cast holds because WindowSlot made the manager registered under this name a WindowUI.
    auto* windows = static_cast<WindowUI*>(GameManager::GetManager<UIManager>());
    ASSERT_TRUE(windows);
    Stick(Pad::LeftStickX, Pad::LeftStickY, {1, 0});
    Frame();
    EXPECT_EQ(rec.Count("Move(1,0)"), 1);
    windows->top = true;
    Frame();
    // The whole list is compared, so the stop is the one command of this frame: no aim goes out
    // beside it.
    EXPECT_EQ(rec.calls, std::vector<std::string>{"Move(0,0)"});
    Frame();
    EXPECT_TRUE(rec.calls.empty());
    windows->top = false;
    // The stick was held all along. Walking resumes in the first frame after the window closes,
    // without a second stop before it.
    Frame();
    EXPECT_EQ(rec.Count("Move(0,0)"), 0);
    EXPECT_EQ(rec.Count("Move(1,0)"), 1);
}

TEST_F(ControllerTest, ABlockedPlayerSendsOneBlockActionPerFrameAKeyWentDown) {
    Record();
    Frames(1);  // the controller's start clears its listeners
    int blocks = 0;
    ctrl->OnBlockAction.Connect([&] { ++blocks; });
    ctrl->RpcBlock();
    ASSERT_TRUE(ctrl->isBlock);
    pad->SetButton(Pad::A, true);
    pad->SetButton(Pad::X, true);
    pad->SetButton(Pad::RightShoulder, true);
    EXPECT_EQ(Frame(), std::vector<std::string>{}) << "no attack, skill or interaction";
    EXPECT_EQ(blocks, 1) << "three keys down in one frame";
    Frame();
    EXPECT_EQ(blocks, 1) << "held, not pressed";
    // The other three buttons are still down. A new press counts even while older ones are held.
    pad->SetButton(Pad::B, true);
    Frame();
    EXPECT_EQ(blocks, 2);
    ctrl->RpcUnBlock();
    for (int b : {Pad::A, Pad::B, Pad::X, Pad::RightShoulder}) pad->SetButton(b, false);
    // This frame takes whatever the four releases send, B's reload among them, so that the next
    // one shows nothing but the press of A.
    Frame();
    pad->SetButton(Pad::A, true);
    EXPECT_EQ(Frame(), std::vector<std::string>{"MinorSkill"});
    EXPECT_EQ(blocks, 2);
}

// There is no Record() here: the commands reach the real player, and the test reads its velocity
// and position.
TEST_F(ControllerTest, ACutSceneStopsThePlayerAndAPauseInsideItMustEndToo) {
    Stick(Pad::LeftStickX, Pad::LeftStickY, {1, 0});
    Frames(5);
    ASSERT_GT(player->velocity.Get().magnitude(), 1);
    EventDispatcher& events = EventDispatcher::Instance();
    CutscenePlayEvent play;
    events.Raise(play);
    // No frame has run since the event, so the velocity must be cleared while the event is being
    // raised and not at the next update.
    EXPECT_EQ(player->velocity.Get(), engine::Vector3{});
    GamePauseEvent pause;
    events.Raise(pause);
    const engine::Vector3 at = player->transform().position();
    Frames(5);
    EXPECT_NEAR((player->transform().position() - at).magnitude(), 0, 0.01f);
    CutsceneEndEvent end;
    events.Raise(end);
    Frames(5);
    // The two stops are held separately. The pause began inside the cut-scene, yet the end of the
    // cut-scene does not lift it; the player moves again only after its own resume event.
    EXPECT_TRUE(ctrl->IsDisableValue()) << "the pause still holds";
    EXPECT_NEAR((player->transform().position() - at).magnitude(), 0, 0.01f);
    GameResumeEvent resume;
    events.Raise(resume);
    Frames(5);
    EXPECT_FALSE(ctrl->IsDisableValue());
    // The stick is still pushed from the start of the test, so five frames are enough to walk on
    // by more than 0.2.
    EXPECT_GT(player->transform().position().x - at.x, 0.2f);
}

TEST_F(ControllerTest, OffTheFloorThePlayerIsRescuedWithinATenthOfASecond) {
    auto* check = player->gameObject().AddComponent<PlayerOutMapCheck>();
    player->transform().SetPosition({5.5f, 0.5f, 0});
    Frames(12);
    EXPECT_EQ(player->transform().position().x, 5.5f) << "no Terrain: nothing happens";

    // A floor of 4 by 4 cells about the origin, the player off it.
    engine::GameObject* terrain = world.CreateGameObject("Floor");
    terrain->SetTag("Terrain");
    auto* map = terrain->AddComponent<engine::Tilemap>();
    // Each character becomes a tile, the dots too. The rows start at cell (-2, -2), so four cells
    // reach from -2 to 2 and the player at x 5.5 stands well outside.
    map->SetTilesFromRows({"....", "....", "....", "...."}, {-2, -2, 0}, [](char) { return 1; });
    ASSERT_TRUE(map->HasTileAt({0.5f, 0.5f, 0}));
    // The check has been running during the 12 frames above. Starting its timer from zero makes
    // the time measured below a known one.
    check->timer = 0;
    Frames(7);  // 0.117 s
    EXPECT_TRUE(map->HasTileAt(player->transform().position())) << player->transform().position().x;
}

TEST_F(ControllerTest, OnlyAJoystickVibratesAndOnlyWithTheSettingOn) {
    auto& input = world.Singleton<engine::InputManager>();
    struct Case {
        bool joystickLast;
        bool setting;
        bool vibrates;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        HalbrookPlayerPrefs::SetBool(std::string(GlobalConstant::IS_JOYSTICK_VIBRATE), c.setting);
        engine::Controller& used = c.joystickLast ? *pad : input.keyboard();
        // The player's input has just the pad until now. The keyboard is added in the last case,
        // so the two pad cases run without it.
        if (!c.joystickLast) ctrl->input->AddController(input.keyboard(), true);
        const int element = c.joystickLast ? int(Pad::A) : used.FindElement("Space")->id;
        used.SetButton(element, true);
        // Using an element for one frame makes its controller the last active one, which is what
        // decides whether the pad may vibrate.
        Frames(1);
        used.SetButton(element, false);
        Frames(30);  // any earlier rumble has ended
        ASSERT_EQ(ctrl->input->lastActiveController(), &used);
        ctrl->JoystickVibrate();
        // Read straight after the call, before a frame can let the rumble fade. The pad is checked
        // in the keyboard case as well, where it must stay still.
        EXPECT_EQ(pad->vibrationLevel(0) > 0, c.vibrates) << c.joystickLast << c.setting;
    }
}

// The seven cases of the aim assist, the player at the origin searching all
// around within 20 units as the stick aim does. Priorities: 0 a normal
// enemy, 1 a leader, 2 a boss, -1 a prop.
TEST_F(ControllerTest, TheAimAssistPrefersWhatItSeesThenBossesLeadersAndWhatIsClose) {
    struct Spot {
        engine::Vector3 at;
        float priority = 0;
        const char* layer = "Enemy";
    };
    struct Case {
        const char* name;
        std::vector<Spot> marks;
        std::vector<std::pair<engine::Vector3, Vector2>> walls;
        int chosen;  // index into marks, -1 for none
        // Then, within the 0.2 s cache: a change and what the search gives now and after the cache.
        std::function<void(std::vector<engine::GameObject*>&)> meanwhile = {};
        int chosenMeanwhile = -2;  // -2: no second look
        int chosenLater = -2;
    };
    // In the first case the wall at x 4 cuts the line to the mark at 8, so the open one at 9 wins.
    // Further out rank goes before distance: the boss at 18 beats marks at 12 and 15, and the
    // leader at 14 beats two at 11.
    const Case cases[] = {
        {"the one in the open beats the nearer one behind a wall",
         {{{8, 0, 0}}, {{0, 9, 0}}}, {{{4, 0, 0}, {0.5f, 3}}}, 1},
        {"beyond 10 units the boss", {{{12, 0, 0}}, {{0, 15, 0}}, {{-18, 0, 0}, 2}}, {}, 2},
        {"a leader before nearer normal enemies beyond 10", {{{11, 0, 0}}, {{0, -11, 0}}, {{0, 14, 0}, 1}}, {}, 2},
        {"a prop three units away", {{{3, 0, 0}, -1}}, {}, 0},
        {"a prop five units away", {{{5, 0, 0}, -1}}, {}, -1},
        {"a dying target stays cached while its object exists; a destroyed one goes at once",
         {{{5, 0, 0}}, {{0, 6, 0}}}, {}, 0,
         [](std::vector<engine::GameObject*>& m) { m[0]->GetComponent<Mark>()->alive = false; }, 0, 1},
        {"nothing found is kept for 0.2 s", {}, {}, -1,
         [this](std::vector<engine::GameObject*>& m) { m.push_back(MarkAt({4, 0, 0})); }, -1, 0},
        {"the player's side is never chosen", {{{2, 0, 0}, 2, "Player"}}, {}, -1},
    };
    // Well inside the 20 units and nearer than most marks. Were it ever chosen, index() would give
    // -3 and the case would fail.
    PlayerObject* other = Player({0, -2, 0});  // the other player, two units away
    for (const Case& c : cases) {
        std::vector<engine::GameObject*> made;
        for (const Spot& m : c.marks) made.push_back(MarkAt(m.at, m.priority, m.layer));
        std::vector<engine::GameObject*> walls;
        for (const auto& [at, size] : c.walls) walls.push_back(WallAt(at, size));
        Frames(1);
        auto index = [&](IAimable* t) {
            for (size_t i = 0; i < made.size(); ++i)
                if (t && made[i] && made[i]->GetComponent<Mark>() == t) return int(i);
            return t ? -3 : -1;  // -3: something not in the table
        };
        // Puts the last search far into the past, so the first look of a case searches anew and
        // does not return the previous case's answer.
        ctrl->lastAimTime = -1e9f;
        EXPECT_EQ(index(ctrl->GetNearEnemy(std::nullopt, 180, 20)), c.chosen) << c.name;
        if (c.meanwhile) {
            c.meanwhile(made);
            // Three frames are 0.05 s, still inside the 0.2 s cache, so the change must not show
            // yet.
            Frames(3);
            EXPECT_EQ(index(ctrl->GetNearEnemy(std::nullopt, 180, 20)), c.chosenMeanwhile) << c.name;
            if (c.chosen >= 0) {
                world.Destroy(made[0]);
                Frames(1);
                // The object is gone after the frame above. The null keeps index() and the
                // clean-up below from touching it.
                made[0] = nullptr;
                // The second mark still stands at (0, 6), but it is not taken up yet: losing the
                // cached target gives null until the cache has run out.
                EXPECT_EQ(ctrl->GetNearEnemy(std::nullopt, 180, 20), nullptr) << c.name << ": destroyed";
            }
            // Together with the frames since the first look this makes at least 15, or 0.25 s, so
            // the next call searches again.
            Frames(12);
            EXPECT_EQ(index(ctrl->GetNearEnemy(std::nullopt, 180, 20)), c.chosenLater) << c.name << ": later";
        }
        for (engine::GameObject* go : made)
            if (go) world.Destroy(go);
        for (engine::GameObject* go : walls) world.Destroy(go);
        // Lets the destruction take effect, so that the next case holds nothing but its own marks
        // and walls.
        Frames(1);
    }
    // Shows that the second player was a living candidate through all the cases, not one that
    // dropped out early.
    EXPECT_TRUE(other->IsAlive());
}

}  // namespace
}  // namespace game::player_test
