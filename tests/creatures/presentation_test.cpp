// A creature's sounds on its skeleton's events, on hurt and on death, and
// the skeleton kept moving while the game's time stands still.

#include <gtest/gtest.h>

#include <string>

#include "creatures/CreatureSound.h"
#include "creatures/SkeletonUpdater.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneFile.h"
#include "frame/SoundTestSupport.h"
#include "frame/services/SFXManager.h"
#include "support/TestSupport.h"

namespace game {
namespace {

using sound_test::Playing;
using sound_test::Tone;

// The idle animation has no events and lasts 10 seconds, far longer than the 3.7 seconds of track
// time the updater test adds up to, so a reading there is a plain sum of steps and not one that
// has passed the end.
constexpr const char* kSkeleton = R"({
  "animations": {
    "run":    {"duration": 0.5, "events": [{"time": 0.1, "name": "step"}]},
    "attack": {"duration": 0.5, "events": [{"time": 0.1, "name": "swing"}, {"time": 0.2, "name": "grunt"}]},
    "idle":   {"duration": 10}
  }})";

struct PresentationTest : testing_support::WorldTest {
    // The SFXManager template is registered before the shared instance is asked for, so the name
    // is already known by then. The creature's position (3, 4, 0) is away from the origin on
    // purpose: a sound left at the default place would fail the position check.
    PresentationTest() {
        world.templates().Register("SFXManager", [](engine::GameObject& go) { go.AddComponent<SFXManager>(); });
        sfx = SFXManager::SharedInstance();
        creature = world.CreateGameObject("Creature");
        creature->transform().SetPosition({3, 4, 0});
        skeleton = creature->AddComponent<engine::SkeletonAnimation>();
        skeleton->SetData(engine::SkeletonData::Parse(kSkeleton, "creature"));
    }
    // Plays an animation through once.
    void Play(const char* animation) {
        // Without looping, the events of one pass fire once for each call, which lets the tests
        // count sounds exactly. With a loop, "attack" would swing again every half second within
        // the frames that follow.
        skeleton->state()->SetAnimation(0, animation, false);
        Frames(40);
    }
    // Adds up the next free positions of the three rings. Each sound moves one ring on by one, so
    // from a fresh manager the sum is the number of sounds so far, as long as no ring has wrapped
    // round. It is a running total for the test, not a count since the last call.
    int Played() const {
        return sfx->channel2dList().index() + sfx->channel3dList().index() + sfx->channel3dLowList().index();
    }

    SFXManager* sfx = nullptr;
    engine::GameObject* creature = nullptr;
    engine::SkeletonAnimation* skeleton = nullptr;
};

TEST_F(PresentationTest, AnEventPlaysItsFirstEntryAtTheCreature) {
    ASSERT_NE(sfx, nullptr);
    auto* sound = creature->AddComponent<CreatureSound>();
    sound->isAutoLoad = true;
    // Both "step" entries match the same event, and the empty one stands first in the list. Only
    // the first match counts, so its lack of clips means silence; with the two swapped, "never"
    // would be heard.
    SkeletonEventSound silentStep, laterStep, swing;
    silentStep.eventName = laterStep.eventName = "step";
    laterStep.sounds = {Tone("never")};
    swing.eventName = "swing";
    swing.sounds = {Tone("swoosh")};
    swing.isLowPriority = true;
    sound->skeletonSounds = {silentStep, laterStep, swing};
    Frames(1);  // Start binds it

    Play("run");  // the first "step" entry has no clips: silent
    EXPECT_EQ(Played(), 0);

    // "swing" plays once, at the creature, on the low-priority ring; "grunt" has no entry.
    sound->BindSkeleton(*skeleton);  // bound again: still heard once
    Play("attack");
    EXPECT_EQ(Played(), 1);
    EXPECT_EQ(Playing(sfx->channel3dLowList().at(0)), "swoosh");
    EXPECT_EQ(sfx->channel3dLowList().at(0)->transform().position(), (engine::Vector3{3, 4, 0}));

    // The flag is changed after the skeleton was bound and still takes effect, so it is read when
    // the event comes. It also wins over the entry's low priority, which is still set: the sound
    // lands on the 2D ring.
    sound->is2DSound = true;
    Play("attack");
    EXPECT_EQ(Playing(sfx->channel2dList().at(0)), "swoosh");

    // Gone, it hears nothing more.
    sound->UnbindSkeleton();
    // The total before this pass is 2, one sound on the low-priority 3D ring and one on the 2D
    // ring. It must stay there.
    Play("attack");
    EXPECT_EQ(Played(), 2);
}

TEST_F(PresentationTest, HurtAndDeathPlayOnlyWithClipsWithinTheirRanges) {
    auto* sound = creature->AddComponent<CreatureSound>();
    Frames(1);
    sound->PlayHurtSound();  // no clips
    EXPECT_EQ(Played(), 0);
    sound->deadSound.sounds = {Tone("thud")};
    // Equal ends make the volume exact, so it can be compared with 0.5. The pitch has a real
    // range, so only its bounds can be checked.
    sound->deadSound.minVolume = sound->deadSound.maxVolume = 0.5f;
    sound->deadSound.minPitch = 0.9f;
    sound->deadSound.maxPitch = 1.1f;
    // Repeated because the pitch may differ from play to play. Each play takes the next channel,
    // so play i is read from channel i of the ordinary 3D ring.
    for (int i = 0; i < 4; ++i) {
        sound->PlayDeadSound();
        const engine::AudioSource* channel = sfx->channel3dList().at(i);
        EXPECT_EQ(Playing(channel), "thud");
        EXPECT_FLOAT_EQ(channel->volume, 0.5f);
        EXPECT_GE(channel->pitch, 0.9f);
        EXPECT_LE(channel->pitch, 1.1f);
    }
}

TEST_F(PresentationTest, TheUpdaterMovesTheSkeletonByRealTimeOnlyWhileTimeIsStopped) {
    auto* updater = creature->AddComponent<SkeletonUpdater>();
    // Nothing was assigned to the updater: it must have found the skeleton on its own object.
    ASSERT_EQ(updater->skeleton.get(), skeleton);
    engine::TrackEntryPtr idle = skeleton->state()->SetAnimation(0, "idle", true);
    // Ten frames of 0.1 seconds put the track at 1.0 while the time scale is still 1. The updater
    // must add nothing, or the track would be ahead of that.
    Frames(10, 0.1);
    EXPECT_NEAR(idle->trackTime(), 1.0f, 1e-4f);  // the world's own steps

    engine::Time::SetTimeScale(0);
    Frames(1, 0.1);  // the first stopped frame only takes the time
    EXPECT_NEAR(idle->trackTime(), 1.0f, 1e-4f);
    // Five more stopped frames of 0.1 each take the track from 1.0 to 1.5. The scaled time is zero
    // here, so all of it comes from the updater.
    Frames(5, 0.1);
    EXPECT_NEAR(idle->trackTime(), 1.5f, 1e-4f);
    EXPECT_NEAR(updater->delta, 0.1f, 1e-4f);

    // Time runs, then stops again: what ran meanwhile is not played twice.
    engine::Time::SetTimeScale(1);
    Frames(20, 0.1);
    EXPECT_NEAR(idle->trackTime(), 3.5f, 1e-3f);
    engine::Time::SetTimeScale(0);
    // Again the first stopped frame only takes the time, and the other two add 0.2 to 3.5. An
    // updater that still held its time from the earlier stop would add the two running seconds a
    // second time.
    Frames(3, 0.1);
    EXPECT_NEAR(idle->trackTime(), 3.7f, 1e-3f);
}

TEST_F(PresentationTest, ATemplateSetsTheSoundRecordsAndTheUpdatersSkeleton) {
    engine::BuildPaths::UseDefaultResourcePaths();
    // Opened before the template is registered, so that whatever reading it or building the object
    // logs is caught for the last check.
    engine::LogCapture logs;
    // A key with a dot reaches a single field inside a sound record and leaves the others alone.
    // The skeleton is given as a path from the root's name to the child that carries it.
    const engine::Template* t = engine::SceneFile::RegisterTemplate(world.templates(), "test/Growler", R"({
      "components": {
        "CreatureSound": { "is2DSound": true, "hurtSound.sounds": ["sounds/Dash", "sounds/Pick"],
                           "hurtSound.minPitch": 0.9, "deadSound.isLowPriority": true, "deadSound.maxVolume": 0.7 },
        "SkeletonUpdater": { "skeleton": "Growler/Body" }
      },
      "children": [ { "name": "Body", "components": { "SkeletonAnimation": {} } } ]
    })", "test");
    ASSERT_NE(t, nullptr);
    engine::GameObject* go = world.Instantiate(*t);
    auto* sound = go->GetComponent<CreatureSound>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->is2DSound);
    ASSERT_EQ(sound->hurtSound.sounds.size(), 2u);
    EXPECT_NE(sound->hurtSound.sounds[1], nullptr);
    EXPECT_FLOAT_EQ(sound->hurtSound.minPitch, 0.9f);
    // The template does not give this field, so 1.2 is the record's own default, kept although
    // minPitch beside it was set.
    EXPECT_FLOAT_EQ(sound->hurtSound.maxPitch, 1.2f);
    EXPECT_TRUE(sound->deadSound.isLowPriority);
    EXPECT_FLOAT_EQ(sound->deadSound.maxVolume, 0.7f);
    EXPECT_TRUE(sound->deadSound.sounds.empty());
    EXPECT_EQ(go->GetComponent<SkeletonUpdater>()->skeleton.get(),
              go->transform().Find("Body")->gameObject().GetComponent<engine::SkeletonAnimation>());
    // The text after the check is built only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front().text;
}

}  // namespace
}  // namespace game
