// The camera controller and its companions: window shots, the boss
// sequences, the camera switch, post-processing profiles, temporary targets,
// the slow-motion ending and the follow camera.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/camera/CameraRig.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "frame/FrameFakes.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/camera/CameraCompanions.h"
#include "frame/camera/CameraController.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/events/EventDispatcher.h"
#include "frame/services/PostControl.h"
#include "support/TestSupport.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;

// A scene's main camera, as every scene has one.
void MakeMainCamera(engine::World& w) {
    // The scenes registered in these tests run this, so the controller finds a tagged camera, a
    // rig and a post-processing layer after each load.
    engine::GameObject* go = w.CreateGameObject("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition({0, 0, -10});
    go->AddComponent<engine::Camera>();
    go->AddComponent<engine::CameraRig>();
    go->AddComponent<engine::PostProcessLayer>();
}

struct CameraTest : testing_support::WorldTest {
    CameraTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        fakes::RegisterClasses();
        world.scenes().Register("Room", [](engine::World& w, const engine::Scene&) { MakeMainCamera(w); });
        logic = GameManager::GetManager<LogicManager>();
        // Fetched before the first scene loads and used across later loads, so the controller has
        // to outlive the scenes.
        cam = CameraController::Main();
        LoadScene("Room");
    }
    void LoadScene(const char* name) {
        world.scenes().LoadScene(name);
        // One frame runs so that work begun by the load can take effect before a test looks.
        Frames(1);
    }
    // Slots are numbered by the current length of the list, so players get 0, 1, 2 in the order
    // they are added. A death time of 0 stands for a player who has not died.
    fakes::Creature* AddPlayer(Vector3 at, float deadTime = 0) {
        fakes::Creature* c = fakes::MakeCreature(Faction::Player);
        c->transform().SetPosition(at);
        c->deadTime = deadTime;
        c->animationLengths["shock"] = 0.5f;
        logic->GetPlayers().push_back(std::make_shared<fakes::Slot>(int(logic->GetPlayers().size()),
                                                                    Character::player_alpha, c, 0));
        return c;
    }
    // Looked up on each call instead of being kept, because each scene brings its own rig.
    engine::CameraRig* Rig() { return engine::CameraRig::main(); }

    LogicManager* logic = nullptr;
    CameraController* cam = nullptr;
};

TEST_F(CameraTest, ThePauseShotTakesThePlayerShotsPlaceAndGivesItBack) {
    ASSERT_TRUE(cam && cam->playerCamera && cam->pauseCamera && Rig());
    EXPECT_FALSE(cam->pauseCamera->enabled());
    engine::GameObject* hero = world.CreateGameObject("hero");
    hero->transform().SetPosition({6, 2, 0});
    cam->AddTarget(&hero->transform(), 1, 4);
    // Half a second for the shot to travel toward the hero. Once x is past 1 the shot has left the
    // origin, so the position compared below is not just a default.
    Frames(30);
    Vector2 framed = cam->playerCamera->position();
    EXPECT_GT(framed.x, 1);
    EXPECT_EQ(Rig()->liveShot(), cam->playerCamera.get());

    EventDispatcher::Instance().Raise(UIWindowShowEvent(std::string(GlobalConstant::KeyUIPause)));
    // Checked before a frame runs: the pause shot takes its position while the event is handled.
    // The rig picks its live shot during a frame, so that check has to wait for one.
    EXPECT_EQ(cam->pauseCamera->position(), cam->playerCamera->position());
    Frames(1);
    EXPECT_EQ(Rig()->liveShot(), cam->pauseCamera.get());
    EventDispatcher::Instance().Raise(UIWindowHideEvent(std::string(GlobalConstant::KeyUIPause)));
    Frames(1);
    EXPECT_EQ(Rig()->liveShot(), cam->playerCamera.get());
}

TEST_F(CameraTest, TheGameOverShotGoesToThePlayerWhoDiedLastAtDepthMinusTen) {
    auto show = [&] {
        EventDispatcher::Instance().Raise(UIWindowShowEvent(std::string(GlobalConstant::KeyUIGameOver)));
        return cam->gameoverCamera->transform().position();
    };
    AddPlayer({1, 1}, 3);
    AddPlayer({4, -2}, 5);
    AddPlayer({9, 9}, 5);  // as late as the second: the first of them wins
    AddPlayer({7, 7}, 0);
    // The death times are 3, 5, 5 and 0, so the latest is 5 and the second player is shown.
    EXPECT_EQ(show(), (Vector3{4, -2, -10}));
    EXPECT_TRUE(cam->gameoverCamera->enabled());
    EventDispatcher::Instance().Raise(UIWindowHideEvent(std::string(GlobalConstant::KeyUIGameOver)));
    EXPECT_FALSE(cam->gameoverCamera->enabled());

    // With no death time left there is nobody to show, and the shot falls back to the player
    // shot's position at the same depth. The cast holds because AddPlayer filled each slot with a
    // fake creature.
    for (auto& slot : logic->GetPlayers()) static_cast<fakes::Creature*>(slot->Creature())->deadTime = 0;
    Vector2 shot = cam->playerCamera->position();
    EXPECT_EQ(show(), (Vector3{shot.x, shot.y, -10}));
}

TEST_F(CameraTest, FocusBossLastsTheSequenceAndTheOpeningWhenTheBossHasOne) {
    struct Case {
        std::optional<float> opening;
        float length;
    };
    // Without an opening the length is the sequence's own 3 seconds; with a 2 second opening it is
    // 3 + 2 = 5.
    for (Case c : {Case{std::nullopt, 3}, Case{2, 5}}) {
        SCOPED_TRACE(c.length);
        fakes::Creature* player = AddPlayer({0, 0});
        auto* boss = world.CreateGameObject("boss")->AddComponent<fakes::Monster>("boss");
        boss->transform().SetPosition({5, 5});
        // The entry in this map is what gives the boss an opening; without it the boss has none.
        if (c.opening) boss->animationLengths["opening"] = *c.opening;
        ASSERT_EQ(cam->bossFocusDirector->duration(), 3);  // content/sequence/BossFocus

        EXPECT_FLOAT_EQ(cam->FocusBoss(boss), c.length);
        // The rig belongs to the scene and the director to the controller, so the track has to be
        // bound to the rig of the loaded scene.
        EXPECT_EQ(cam->bossFocusDirector->GetBinding("BossFocusTrack"), Rig());
        EXPECT_EQ(player->played, (std::vector<std::string>{"2 shock"}));
        Frames(100);  // 1.67 s: past the midpoint
        Vector3 seen = Rig()->camera()->transform().position();
        EXPECT_NEAR(seen.x, 5, 0.1);
        EXPECT_NEAR(seen.y, 5, 0.1);
        if (c.opening) {
            // Held at the midpoint while the boss opens, then on to the end.
            EXPECT_EQ(boss->played, (std::vector<std::string>{"0 opening"}));
            // The hold begins at half of 3 seconds and lasts for the opening, from 1.5 to 3.5
            // seconds. The tolerance is a little more than one frame.
            EXPECT_NEAR(cam->bossFocusDirector->time(), 1.5, 0.02);
            EXPECT_EQ(boss->idles, 0);
            // Now 220 frames, or 3.67 seconds: the opening is over and the boss has gone idle
            // once, but the second half runs until 5.
            Frames(120);
            EXPECT_EQ(boss->idles, 1);
            EXPECT_TRUE(cam->bossFocusDirector->isPlaying());
        } else {
            EXPECT_TRUE(boss->played.empty());
        }
        // Brings the total to 7 seconds with an opening and 5 without, past the end in both cases.
        Frames(200);
        EXPECT_FALSE(cam->bossFocusDirector->isPlaying());
        // Both cases share one world, so the first player must leave the list before the second
        // case adds its own.
        logic->GetPlayers().clear();
    }
}

TEST_F(CameraTest, FocusBossDeadCentresOnTheBossAndSparesThePlayers) {
    fakes::Creature* player = AddPlayer({0, 0});
    auto* boss = world.CreateGameObject("boss")->AddComponent<fakes::Monster>("boss");
    boss->transform().SetPosition({-4, 3});
    cam->FocusBossDead(boss);
    // One entry means the protection is given once, for the full length of the sequence.
    EXPECT_EQ(player->unhurtable, (std::vector<float>{2.5f}));  // content/sequence/BossDead
    Vector3 at = cam->bossDeadDirector->transform().position();
    // Depth is left out of the comparison; the boss decides x and y.
    EXPECT_EQ(at.xy(), (Vector2{-4, 3}));
    EXPECT_TRUE(cam->bossDeadDirector->isPlaying());
}

TEST_F(CameraTest, TheCameraComesBackOnlyWhenEveryKeyIsReleased) {
    engine::Camera* main = cam->MainCamera();
    ASSERT_NE(main, nullptr);
    cam->SetCameraDisable("UIManual");
    cam->SetCameraDisable("UITab");
    EXPECT_FALSE(main->enabled());
    // Two keys hold the camera off, so the first release leaves one holder and the camera stays
    // dark.
    cam->SetCameraEnable("UIManual");
    EXPECT_FALSE(main->enabled());
    cam->SetCameraEnable("UITab");
    EXPECT_TRUE(main->enabled());
}

TEST_F(CameraTest, AScenesPostControlProfileWinsAndOneWithoutTheComponentKeepsTheLast) {
    // Registers a scene under the given name, loads it and returns the profile the player shot
    // ends up with. A tagged object with no component is a case of its own, apart from having no
    // tagged object.
    auto scene = [&](const char* name, bool tagged, bool component) {
        world.scenes().Register(name, [tagged, component](engine::World& w, const engine::Scene&) {
            MakeMainCamera(w);
            if (!tagged) return;
            engine::GameObject* go = w.CreateGameObject("PostControl");
            go->SetTag("PostControl");
            if (component) go->AddComponent<PostControl>()->post = "post/cave";
        });
        LoadScene(name);
        return cam->playerCamera->postProfile;
    };
    EXPECT_EQ(scene("Plain", false, false), "post/basement");  // the level's: the hub
    EXPECT_EQ(scene("Cave", true, true), "post/cave");
    // This has to follow the Cave scene. After a plain scene the kept profile would equal the
    // level's, and the check could not tell keeping from falling back.
    EXPECT_EQ(scene("Broken", true, false), "post/cave");
    EXPECT_EQ(scene("Plain2", false, false), "post/basement");

    // The stored switch, read on every load.
    EXPECT_FALSE(cam->postProcessLayer->IsOn());
    HalbrookPlayerPrefs::SetBool(std::string(GlobalConstant::IS_POST_PROCESS_MOBILE), true);
    // The switch is changed between loads, so another scene has to load before the layer can show
    // it.
    scene("Plain3", false, false);
    EXPECT_TRUE(cam->postProcessLayer->IsOn());
}

TEST_F(CameraTest, ACameraTargetJoinsOnceAndGlidesBackWhenItsCreatureIsKilled) {
    fakes::Session session;
    fakes::Creature* local = AddPlayer({-6, 0});
    // The local player stands at x = -6 and the boss at 3, so a glide back to the player crosses
    // 0, which is checked further down.
    session.client->localPlayer = engine::Ref<IPlayerObject>(local);
    auto* boss = world.CreateGameObject("boss")->AddComponent<fakes::Monster>("boss");
    boss->transform().SetPosition({3, 0});

    engine::GameObject* zone = world.CreateGameObject("zone");
    auto* area = zone->AddComponent<engine::BoxCollider2D>();
    area->SetSize({2, 2});
    area->SetIsTrigger(true);
    auto* add = zone->AddComponent<AddCameraTarget>();
    add->target = engine::Ref<ICreature>(boss);
    // Makes a body small enough to fit wholly inside the zone, which reaches one unit each way
    // from the origin.
    auto walker = [&](Vector2 at) {
        engine::GameObject* go = world.CreateGameObject("walker");
        go->transform().SetPosition(at);
        go->AddComponent<engine::Rigidbody2D>();  // a body, as players have
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        return go;
    };
    // Taken first because the group may already hold members; the checks go by the difference.
    const size_t members = cam->targetGroup->members().size();
    walker({0.2f, 0});
    walker({-0.2f, 0});  // two walk in together
    Frames(3);
    // Starts outside the zone and is then moved in, which makes a third entry after the target has
    // joined. The group must still have grown by one alone.
    engine::GameObject* late = walker({4, 4});
    Frames(2);
    late->transform().SetPosition(Vector3{0, 0, 0});  // and one later
    Frames(3);
    ASSERT_EQ(cam->targetGroup->members().size(), members + 1);
    engine::GameObject* point = world.Find("CameraTargetPoint");
    ASSERT_NE(point, nullptr);
    // The group follows a separate point and not the boss itself, so the point can glide after the
    // boss is killed.
    EXPECT_EQ(cam->targetGroup->members().back().target.get(), point);
    EXPECT_FLOAT_EQ(cam->targetGroup->members().back().weight, 0.5f);

    boss->afterKilled.Raise();
    Frames(60);  // 1 s of the 1.5 s glide
    // Confirms that the point still exists before its pointer is used again. After the glide it is
    // gone, so the pointer must not be read past the next frames.
    ASSERT_NE(world.Find("CameraTargetPoint"), nullptr);
    EXPECT_LT(point->transform().position().x, 0);
    // 100 frames make 1.67 seconds, past the end of the glide, when both the point and its place
    // in the group are gone.
    Frames(40);
    EXPECT_EQ(world.Find("CameraTargetPoint"), nullptr);
    EXPECT_EQ(cam->targetGroup->members().size(), members);
}

TEST_F(CameraTest, TheGameOverCameraStopsTimeOneRealSecondAfterItsTween) {
    engine::GameObject* post = world.CreateGameObject("post");
    engine::GameObject* go = world.CreateGameObject("ending");
    // The object stays inactive until its camera is set, because activating it is what starts the
    // ending and hides that camera.
    go->SetActive(false);
    auto* ending = go->AddComponent<GameOverCamera>();
    ending->postCamera = engine::MakeRef(post);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    EXPECT_FALSE(post->activeSelf());
    // The count is in real time: at a scale of 0.1, a tween on scaled time would need ten times as
    // many frames.
    Frames(269);  // 4.48 real seconds
    EXPECT_LT(engine::Time::timeScale(), 1);
    // 271 frames are 4.52 seconds, so the tween's end lies between the two checks, at about 4.5.
    Frames(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(post->activeSelf());
    // 329 frames are 5.48 seconds, just short of one second after the tween, and three more give
    // 5.53, by which time the clock has stopped.
    Frames(58);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    Frames(3);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // Leaving the ending must set the clock going again, or whatever runs next would stand still.
    go->SetActive(false);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(CameraTest, TheFollowCameraSitsAtTheCameraScaledOneAtSizeEight) {
    engine::Camera* main = cam->MainCamera();
    Rig()->SetEnabled(false);  // the camera stays where the test puts it
    engine::GameObject* go = world.CreateGameObject("rain");
    go->transform().SetPosition({0, 0, 4});
    go->AddComponent<FollowCamera>();
    for (float size : {8.0f, 4.0f}) {
        main->orthographicSize = size;
        main->transform().SetPosition({2, -3, -10});
        Frames(1);
        // x and y come from the camera, while the depth of 4 is the object's own and is kept.
        EXPECT_EQ(go->transform().position(), (Vector3{2, -3, 4}));
        // The scale is the camera size over 8, so 8 gives 1 and 4 gives 0.5, and the effect covers
        // the same share of the view at either size.
        EXPECT_FLOAT_EQ(go->transform().localScale().x, size / 8);
    }
}

TEST_F(CameraTest, WeatherEffectsHideWhenMadeAndFollowTheSetting) {
    engine::GameObject* rain = world.CreateGameObject("rain");
    rain->AddComponent<WeatherController>();
    // No frame has run yet, so the effect hides itself as the component is added.
    EXPECT_FALSE(rain->activeSelf());
    EXPECT_EQ(rain->tag(), "Weather");
    // The effect is inactive at this point and is still reached, so the update cannot depend on a
    // search that sees active objects alone.
    WeatherController::UpdateActive(true);
    EXPECT_TRUE(rain->activeSelf());
    WeatherController::UpdateActive(false);
    EXPECT_FALSE(rain->activeSelf());
}

}  // namespace
}  // namespace game
