// The sound-effect player's rings and global sounds, its mixer volumes, and
// the components that hand it their clips.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "SoundTestSupport.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "frame/GlobalConstant.h"
#include "frame/GlobalFunction.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/services/SFXManager.h"
#include "frame/services/SoundComponents.h"
#include "support/TestSupport.h"

namespace game {
namespace {

using sound_test::MixerDb;
using sound_test::Playing;
using sound_test::Tone;

// The player's template made in code: plain rings, two assets sharing a key.
void RegisterPlayer(engine::World& w) {
    w.templates().Register("SFXManager", [](engine::GameObject& go) {
        auto* m = go.AddComponent<SFXManager>();
        // Both assets have the key "Pick", but the first alone is given volume and pitch ranges
        // here. A wrong choice would show in the clip's name.
        m->globalSFX = {{"Pick", Tone("first"), 0.5f, 0.6f, 1.1f, 1.2f}, {"Pick", Tone("second")}};
    });
}

struct SoundTest : testing_support::WorldTest {
    SoundTest() {
        // The template has to be registered before SharedInstance() is asked for the player, since
        // that is where the player's sounds come from.
        RegisterPlayer(world);
        sfx = SFXManager::SharedInstance();
    }
    SFXManager* sfx = nullptr;
};

TEST_F(SoundTest, EachPlayTakesTheNextChannelOfItsRing) {
    ASSERT_NE(sfx, nullptr);
    const engine::ChannelRing& ring2d = sfx->channel2dList();
    ASSERT_EQ(ring2d.size(), 5);
    sfx->PlaySound2D(nullptr);  // no clip: the ring does not move
    EXPECT_EQ(ring2d.index(), 0);
    // The index names the channel the next sound will take. Plays 1 to 5 fill channels 0 to 4 and
    // bring the index back to 0; play 6 then replaces "2d 1" on channel 0 and leaves the index at
    // 1.
    for (int i = 1; i <= 6; ++i) sfx->PlaySound2D(Tone("2d " + std::to_string(i)));
    EXPECT_EQ(Playing(ring2d.at(0)), "2d 6");  // the sixth cuts off the first
    EXPECT_EQ(Playing(ring2d.at(1)), "2d 2");
    EXPECT_EQ(ring2d.index(), 1);

    // The low-priority ring moves alone, and its channel goes to the place.
    sfx->PlaySound(Tone("low"), 1, 1, {3, 4, 0}, true);
    EXPECT_EQ(sfx->channel3dLowList().index(), 1);
    EXPECT_EQ(sfx->channel3dList().index(), 0);
    EXPECT_EQ(Playing(sfx->channel3dLowList().at(0)), "low");
    EXPECT_EQ(sfx->channel3dLowList().at(0)->transform().position(), (engine::Vector3{3, 4, 0}));
    sfx->PlaySound(Tone("near"), false);
    EXPECT_EQ(sfx->channel3dList().index(), 1);

    // Stop spares the interface ring.
    sfx->PlayUISound(Tone("ui"));
    // By now all four rings have something playing, so one Stop() shows which of them it silences.
    sfx->Stop();
    EXPECT_EQ(Playing(ring2d.at(1)), "");
    EXPECT_EQ(Playing(sfx->channel3dLowList().at(0)), "");
    EXPECT_EQ(Playing(sfx->channel3dList().at(0)), "");
    EXPECT_EQ(Playing(sfx->uiSourceList().at(0)), "ui");
}

TEST_F(SoundTest, AGlobalSoundIsTheFirstAssetOfItsKeyWithinItsRanges) {
    // Five plays go once round the ring of five, so play i is found on channel i and the index
    // ends at 0. Volume and pitch may vary from play to play, hence bounds rather than exact
    // values.
    for (int i = 0; i < 5; ++i) {
        sfx->PlayGlobalSound("Pick");
        const engine::AudioSource* s = sfx->channel2dList().at(i);
        EXPECT_EQ(Playing(s), "first");
        EXPECT_GE(s->volume, 0.5f);
        EXPECT_LE(s->volume, 0.6f);
        EXPECT_GE(s->pitch, 1.1f);
        EXPECT_LE(s->pitch, 1.2f);
    }
    // The last argument is the low-priority flag. With false, the sound goes to the ordinary 3D
    // ring.
    sfx->PlayGlobalSound("Pick", {2, 0, 0}, false);
    EXPECT_EQ(Playing(sfx->channel3dList().at(0)), "first");
    sfx->PlayGlobalUISound("Pick");
    EXPECT_EQ(Playing(sfx->uiSourceList().at(0)), "first");

    for (const char* key : {"", "NoSuchSound"}) {
        sfx->PlayGlobalSound(key);
        sfx->PlayGlobalUISound(key);
    }
    // An empty or unknown key must not use up a channel. The 2D index is still 0 from the five
    // plays above, and the interface index is still 1 from its single play.
    EXPECT_EQ(sfx->channel2dList().index(), 0);
    EXPECT_EQ(sfx->uiSourceList().index(), 1);
}

// A broken entry of a sound table is logged with its place and left out; the
// rest of the table is kept.
TEST_F(SoundTest, ABrokenSoundTableEntryIsLoggedAndLeftOut) {
    // The search paths are shared by the whole process, so they are copied here and put back at
    // the end for the tests that follow.
    const std::vector<std::string> paths = engine::Resources::SearchPaths();
    engine::BuildPaths::UseDefaultResourcePaths();
    engine::Resources::AddSearchPath(dir.str());
    std::filesystem::create_directories(dir.path() / "audio/tables");
    // Entry 0 has text where a number belongs, entry 1 has no key, and entry 2 is sound. Broken
    // entries come first, so the test also shows that reading goes on after them.
    std::ofstream(dir.path() / "audio/tables/Broken.json")
        << R"({"entries": [{"key": "Pick", "clip": "sounds/Pick", "minVolume": "loud"}, {"clip": "sounds/Pick"},
                           {"key": "Dash", "clip": "sounds/Dash", "maxPitch": 1.1}]})";
    // The table is set through the component's registered field, the way a field value given as
    // text reaches it. The text is the table's bare name; the folder and the extension are added
    // on the way, as the logged paths show.
    const engine::FieldInfo* table = engine::ComponentClass::Find("SFXManager")->FindField("globalSFX");
    ASSERT_NE(table, nullptr);
    engine::LogCapture log;
    engine::FieldValue name;
    name.text = "Broken";
    table->set(*sfx, name, nullptr);
    ASSERT_EQ(sfx->globalSFX.size(), 1u);
    EXPECT_EQ(sfx->globalSFX[0].key, "Dash");
    EXPECT_FLOAT_EQ(sfx->globalSFX[0].maxPitch, 1.1f);
    EXPECT_NE(sfx->globalSFX[0].clip, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "audio/tables/Broken.json entry 0: \"minVolume\" is a number"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "audio/tables/Broken.json entry 1: a global sound has"), 1);
    // A table that cannot be found empties the list and does not leave the "Dash" entry of the
    // previous table in place.
    name.text = "NoSuchTable";
    table->set(*sfx, name, nullptr);
    EXPECT_TRUE(sfx->globalSFX.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "No sound table audio/tables/NoSuchTable.json"), 1);

    engine::Resources::ClearSearchPaths();
    for (const std::string& p : paths) engine::Resources::AddSearchPath(p);
}

// The effects and interface mixers get the stored "SFX_VOLUME", one frame
// after the player is made.
TEST(SoundVolumeTest, BothMixersFollowTheStoredEffectsVolume) {
    struct Case {
        std::optional<float> stored;
        float ratio;
    };
    // With nothing stored, the volume counts as 1, which is full.
    for (Case c : {Case{0.5f, 0.5f}, Case{std::nullopt, 1}}) {
        testing_support::TempDir dir;
        // SoundTest's constructor already makes the player, which is too early here: the stored
        // volume must exist first. Each case therefore builds its own world, stores the value and
        // then asks for the player.
        engine::World w(1);
        engine::WorldScope scope(w);
        w.SetDataPath(dir.str());
        RegisterPlayer(w);
        if (c.stored) HalbrookPlayerPrefs::SetFloat(std::string(GlobalConstant::SFX_VOLUME), *c.stored);
        ASSERT_NE(SFXManager::SharedInstance(), nullptr);
        auto& audio = w.Singleton<engine::AudioSystem>();
        // Both mixers are moved to -30 after the player is made, so the values checked below must
        // have been written during the frame that follows.
        audio.SetFloat("Effects", "VOLUME", -30);
        audio.SetFloat("UI", "VOLUME", -30);
        w.RunFrames(1);
        EXPECT_FLOAT_EQ(MixerDb("Effects"), GlobalFunction::GetDbByRatio(c.ratio));
        EXPECT_FLOAT_EQ(MixerDb("UI"), GlobalFunction::GetDbByRatio(c.ratio));
    }
}

TEST_F(SoundTest, SoundModWaitsItsDelayOnlyOnAnActiveObject) {
    engine::GameObject* go = world.CreateGameObject("door");
    auto* mod = go->AddComponent<SoundMod>();
    mod->is2DSound = true;
    mod->sounds = {Tone("creak")};
    // With the shortest and longest delay equal, the wait is exactly 0.5 s. The 32 frames below
    // come to about 0.53 s, just beyond it.
    mod->minDelay = mod->maxDelay = 0.5f;

    mod->Play();
    EXPECT_EQ(sfx->channel2dList().index(), 0);
    Frames(32);
    EXPECT_EQ(Playing(sfx->channel2dList().at(0)), "creak");

    // Deactivated during its delay: never heard.
    mod->Play();
    // The 40 frames after this would outlast the delay. The index staying at 1 means that only the
    // first Play() reached a channel.
    go->SetActive(false);
    Frames(40);
    EXPECT_EQ(sfx->channel2dList().index(), 1);

    // Inactive: at once, the delay ignored.
    mod->Play();
    // No frame has run since Play(), so the sound cannot have waited for its delay.
    EXPECT_EQ(Playing(sfx->channel2dList().at(1)), "creak");
}

TEST_F(SoundTest, AutoplaySoundModPlaysAFrameAfterEachEnable) {
    engine::GameObject* go = world.CreateGameObject("torch");
    // Switched off before the component is added, so the first enable is the one inside the loop,
    // after the clips are set.
    go->SetActive(false);
    auto* mod = go->AddComponent<AutoplaySoundMod>();
    mod->is2DSound = true;
    mod->sounds = {Tone("crackle")};
    for (int enable = 1; enable <= 2; ++enable) {
        go->SetActive(true);
        // Enabling by itself plays nothing yet; the ring moves during the frames that follow. The
        // index grows by one per enable, so a sound repeating while the object stays on would fail
        // the next check.
        EXPECT_EQ(sfx->channel2dList().index(), enable - 1);
        Frames(3);
        EXPECT_EQ(sfx->channel2dList().index(), enable);
        go->SetActive(false);
    }
}

TEST_F(SoundTest, AnimatorSoundPlaysTheFirstEntryOfATagOnItsRing) {
    auto* anim = world.CreateGameObject("chest")->AddComponent<AnimatorSound>();
    // "open" appears twice and the first entry has to win. "shut" exists but has no clips to
    // choose from.
    anim->sounds = {{"open", false, {Tone("creak")}}, {"open", false, {Tone("other")}}, {"shut", false, {}}};
    anim->PlaySound("shut");  // no clips
    anim->PlaySound("lock");  // no such tag
    anim->PlaySound("open");
    EXPECT_EQ(Playing(sfx->channel3dList().at(0)), "creak");
    // Three calls moved the ring one step, so the tag without clips and the unknown tag took no
    // channel.
    EXPECT_EQ(sfx->channel3dList().index(), 1);
    anim->isUISound = anim->is2DSound = true;  // the interface ring wins
    anim->PlaySound("open");
    EXPECT_EQ(Playing(sfx->uiSourceList().at(0)), "creak");
    EXPECT_EQ(sfx->channel2dList().index(), 0);
}

TEST_F(SoundTest, BeeAudioFollowsItsSwarmAndPicksTheClipBySize) {
    auto* bee = world.CreateGameObject("buzz")->AddComponent<BeeAudio>();
    auto* source = bee->gameObject().AddComponent<engine::AudioSource>();
    bee->clips = {Tone("small"), Tone("medium"), Tone("large")};
    // The list is shared with the component, which removes lost bees from it. That is why the test
    // can read the count back through its own pointer.
    auto swarm = std::make_shared<std::vector<engine::Ref<engine::GameObject>>>();
    std::vector<engine::GameObject*> bees;
    for (int i = 0; i < 12; ++i) {
        engine::GameObject* b = world.CreateGameObject("bee");
        // Four columns by three rows, 0.5 apart. The x values run from 10 to 11.5 with a mean of
        // 10.75, and the y values from 5 to 6 with a mean of 5.5, which is where the sound is
        // expected.
        b->transform().SetPosition({10.0f + float(i % 4) * 0.5f, 5.0f + float(i / 4) * 0.5f, 0});
        bees.push_back(b);
        swarm->emplace_back(b);
    }
    bee->Setup(swarm);
    EXPECT_EQ(source->clip, nullptr);  // the first look comes after 0.2 s
    // 13 frames are about 0.22 s, enough for one look at the swarm and too few for two.
    Frames(13);
    EXPECT_EQ(Playing(source), "large");
    EXPECT_NEAR(bee->transform().position().x, 10.75f, 1e-4f);
    EXPECT_NEAR(bee->transform().position().y, 5.5f, 1e-4f);

    struct Step {
        int gone;  // more objects deactivated
        size_t left;
        const char* clip;
    };
    // The swarm shrinks from 12 to 9 and then to 3, crossing into a smaller clip each time.
    // Deactivated bees leave the list although their objects still exist.
    for (Step s : {Step{3, 9, "medium"}, Step{6, 3, "small"}}) {
        for (int i = 0; i < s.gone; ++i) {
            bees.back()->SetActive(false);
            bees.pop_back();
        }
        Frames(13);
        EXPECT_EQ(swarm->size(), s.left);
        EXPECT_EQ(Playing(source), s.clip);
    }
    // These last three are destroyed, not deactivated, so their references have nothing to point
    // to. An empty swarm ends the following.
    for (engine::GameObject* b : bees) world.Destroy(b);
    Frames(13);
    EXPECT_TRUE(swarm->empty());
    EXPECT_FALSE(bee->IsFollowing());
}

}  // namespace
}  // namespace game
