// The music player: the level's track across room loads, fight tracks while
// rooms are locked, a scene's own choice, positional music, pause and resume,
// the stored volume and the end of the player.

#include <gtest/gtest.h>

#include <optional>

#include "SoundTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "frame/FrameFakes.h"
#include "frame/GlobalFunction.h"
#include "frame/events/EventDispatcher.h"
#include "frame/services/BGMManager.h"
#include "level/LevelManager.h"
#include "support/TestSupport.h"

namespace game {
namespace {

using sound_test::MixerDb;
using sound_test::Playing;
using sound_test::Tone;

// The level flow's answers, as a test sets them.
struct FakeLevel : LevelManager {
    // The fields are static so that a test can set them without holding the instance that the
    // factory makes. They outlive a test, so the fixture's constructor puts both back to a known
    // start.
    static inline LevelCategory level = LevelCategory::Forest;
    static inline std::optional<RoomCategory> room;
    LevelCategory LevelType() const override { return level; }
    std::optional<RoomCategory> CurrentRoomCategory() const override { return room; }
};

// A scene with its music marker.
void MarkedScene(engine::World& w, const char* name, bool autoStop, const char* clip) {
    // The lambda runs at the load, long after this call has returned, and it captures the bare
    // pointer. The clip name must therefore outlive the registration, as the string literals
    // passed here do.
    w.scenes().Register(name, [autoStop, clip](engine::World& world, const engine::Scene&) {
        engine::GameObject* go = world.CreateGameObject("Music");
        go->SetTag("SoundControl");
        auto* c = go->AddComponent<SoundControl>();
        c->autoStopBGM = autoStop;
        // A null name leaves the marker without a clip, which is how Silent and Unmarked are made.
        if (clip) c->bgmClip = Tone(clip);
    });
}

// Builds a player with one flat and one positional source and gives the level's room a fake
// answer. The templates are registered before SharedInstance is called at the end of the
// constructor, since the player is made from them.
struct MusicTest : testing_support::WorldTest {
    MusicTest() {
        FakeLevel::level = LevelCategory::Forest;
        FakeLevel::room.reset();
        world.templates().Register("SFXManager", [](engine::GameObject& go) { go.AddComponent<SFXManager>(); });
        world.templates().Register("BGMManager", [](engine::GameObject& go) {
            auto* m = go.AddComponent<BGMManager>();
            // The positional source sits on the player's own object, so the place of 3D music can
            // be read from the player's transform. The flat source goes on a child.
            auto* positional = go.AddComponent<engine::AudioSource>();
            auto* flat = go.world().CreateGameObject("Source2D", &go)->AddComponent<engine::AudioSource>();
            for (engine::AudioSource* s : {positional, flat}) {
                s->loop = true;
                s->mixerGroup = "Music";
            }
            positional->spatial = true;
            m->bgmSource = engine::MakeRef(flat);
            m->bgmSource3D = engine::MakeRef(positional);
            m->bgms = {{LevelCategory::Basement, Tone("basement", 4), {}}, {LevelCategory::Forest, Tone("forest", 4), {}}};
            m->battleBGM = Tone("battle", 4);
            m->bossBattleBGM = Tone("boss", 4);
        });
        for (const char* room : {"Room1", "Room2"}) world.scenes().Register(room, [](engine::World&, const engine::Scene&) {});
        // The three markers differ in two settings: Silent stops the music, Theme brings a clip,
        // and Unmarked does neither.
        MarkedScene(world, "Silent", true, nullptr);
        MarkedScene(world, "Theme", false, "theme");
        MarkedScene(world, "Unmarked", false, nullptr);
        bgm = BGMManager::SharedInstance();
    }
    void Load(const char* scene) {
        world.scenes().LoadScene(scene);
        Frames(2);
    }
    // A default member initializer runs before the constructor body, so the fake level class is in
    // place before the player is first asked for.
    fakes::ScopedManagerClass<LevelManager> level{"LevelManager", [] { return std::make_unique<FakeLevel>(); }};
    BGMManager* bgm = nullptr;
};

TEST_F(MusicTest, TheRoomsOfOneLevelPlayOnItsTrackWithoutARestart) {
    ASSERT_NE(bgm, nullptr);
    Load("Room1");
    EXPECT_EQ(Playing(bgm->BGMSource()), "forest");
    Frames(60);
    // Six frames are a tenth of a second here, so 60 frames bring the track to about 1 s. The
    // bound of 0.9 leaves some slack.
    float before = bgm->BGMSource()->time();
    EXPECT_GT(before, 0.9f);
    Load("Room2");
    EXPECT_EQ(Playing(bgm->BGMSource()), "forest");
    // A restart at the load would leave the time at a few hundredths of a second, far below the
    // earlier reading of over 0.9.
    EXPECT_GT(bgm->BGMSource()->time(), before);
}

TEST_F(MusicTest, ALockedRoomPlaysTheTrackOfItsCategoryAndUnlockingGoesBack) {
    struct Case {
        std::optional<RoomCategory> room;
        const char* locked;
    };
    // Elite, Chest and NPC rooms share the battle track and Boss has its own. Normal, Shop and no
    // room at all stay on the level's track.
    for (Case c : {Case{RoomCategory::Normal, "forest"}, Case{RoomCategory::Elite, "battle"},
                   Case{RoomCategory::Chest, "battle"}, Case{RoomCategory::NPC, "battle"},
                   Case{RoomCategory::Boss, "boss"}, Case{RoomCategory::Shop, "forest"}, Case{std::nullopt, "forest"}}) {
        SCOPED_TRACE(c.locked);
        // Puts the level's track back on, so that no case depends on how the one before it ended.
        bgm->PlayBGM(LevelCategory::Forest);
        // The lock event is raised without a category, so the room has to be set first. It stays
        // set during the unlock, which must go back to forest all the same.
        FakeLevel::room = c.room;
        EventDispatcher::Instance().Raise(LockRoomEvent{});
        EXPECT_EQ(Playing(bgm->BGMSource()), c.locked);
        EventDispatcher::Instance().Raise(UnlockRoomEvent{});
        EXPECT_EQ(Playing(bgm->BGMSource()), "forest");
    }
}

TEST_F(MusicTest, ASceneMarkerSilencesTheMusicPlaysItsOwnOrLeavesItOn) {
    struct Case {
        const char* scene;
        const char* heard;
    };
    for (Case c : {Case{"Silent", ""}, Case{"Theme", "theme"}, Case{"Unmarked", "basement"}}) {
        SCOPED_TRACE(c.scene);
        // The fake level still answers Forest. Hearing basement after Unmarked therefore shows
        // that the load did not switch to the level's track.
        bgm->PlayBGM(LevelCategory::Basement);
        Load(c.scene);
        EXPECT_EQ(Playing(bgm->BGMSource()), c.heard);
    }
}

TEST_F(MusicTest, PositionalMusicAlreadyPlayingLeavesThePlayerWhereItIs) {
    // One clip is passed to both calls, so the second call asks for what is already playing.
    auto piano = Tone("piano", 4);
    bgm->PlayBGM(LevelCategory::Forest);
    bgm->PlayBGM3D(piano, {5, 1, 0});
    EXPECT_TRUE(bgm->is3D());
    EXPECT_EQ(Playing(bgm->bgmSource3D.get()), "piano");
    EXPECT_EQ(Playing(bgm->bgmSource.get()), "");  // one track at a time
    Frames(30);
    bgm->PlayBGM3D(piano, {9, 9, 0});
    EXPECT_EQ(bgm->transform().position(), (engine::Vector3{5, 1, 0}));
    // Thirty frames are half a second, so a time above 0.4 shows that the second call did not
    // start the clip again.
    EXPECT_GT(bgm->BGMSource()->time(), 0.4f);
}

TEST_F(MusicTest, ResumeContinuesThePausedSourceWhereItStopped) {
    for (bool positional : {false, true}) {
        SCOPED_TRACE(positional);
        if (positional) bgm->PlayBGM3D(Tone("piano", 4), {});
        else bgm->PlayBGM(LevelCategory::Forest);
        // Read after the play call, because BGMSource gives the source in use, and that differs
        // between the two turns.
        engine::AudioSource* source = bgm->BGMSource();
        Frames(30);
        bgm->PauseBGM();
        float at = source->time();
        Frames(30);
        EXPECT_EQ(Playing(source), "");
        // The time stands still for the 30 paused frames, so resuming can go on from the same
        // point.
        EXPECT_FLOAT_EQ(source->time(), at);
        bgm->ResumeBGM();
        EXPECT_EQ(bgm->BGMSource(), source);
        EXPECT_NE(Playing(source), "");
        Frames(6);
        // Stopped at about 0.5 s, the source should be near 0.6 after six more frames. The
        // tolerance is a little over one frame.
        EXPECT_NEAR(source->time(), at + 0.1f, 0.02f);
    }
}

TEST_F(MusicTest, WithoutAStoredVolumeTheMixerGetsTheDecibelsOfItsDefault) {
    // A value unlike the default is put in first, so a match one frame later can only come from a
    // fresh write.
    world.Singleton<engine::AudioSystem>().SetFloat("Music", "VOLUME", -30);
    Frames(1);
    EXPECT_FLOAT_EQ(MixerDb("Music"), GlobalFunction::GetDbByRatio(0.8f));
}

TEST_F(MusicTest, OnceThePlayerIsDestroyedThereIsNoneAndNoNewOne) {
    world.Destroy(&bgm->gameObject());
    // The destroy takes effect with the frame. From here on bgm must not be used, so the checks go
    // through static calls and the world.
    Frames(1);
    EXPECT_TRUE(BGMManager::applicationIsQuitting());
    EXPECT_EQ(BGMManager::SharedInstance(), nullptr);
    EXPECT_TRUE(world.FindObjectsOfType<BGMManager>().empty());
    Load("Room1");  // nothing listens any more
}

}  // namespace
}  // namespace game
