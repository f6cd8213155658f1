// Every behaviour tree, skeleton, effect and sequence in content/ loads, with
// every library of the game linked, so that the task classes and track kinds
// the files name are all registered, as they are in the game.

#include <gtest/gtest.h>

#include "engine/anim/SkeletonData.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SpriteAnimator.h"
#include "engine/sequence/SequencePlayer.h"
#include "support/TestSupport.h"

namespace {

using testing_support::ForEachContentFile;

TEST(Content, EveryTreeSkeletonEffectAndSequenceFileLoads) {
    ForEachContentFile("bt", [](const std::string& name, const std::string& text) {
        EXPECT_TRUE(engine::bt::BehaviorTree::Validate(text, name)) << name;
    });
    int skeletons = ForEachContentFile("anim", [](const std::string& name, const std::string& text) {
        EXPECT_TRUE(engine::SkeletonData::Parse(text, name)) << name;
    });
    int effects = ForEachContentFile("fx", [](const std::string& name, const std::string& text) {
        if (name.rfind("fx/animators/", 0) == 0) EXPECT_TRUE(engine::AnimatorController::Parse(text, name)) << name;
        else EXPECT_TRUE(engine::ParticleSettings::Parse(text, name)) << name;
    });
    ForEachContentFile("sequence", [](const std::string& name, const std::string& text) {
        EXPECT_TRUE(engine::SequencePlayer::Validate(text, name)) << name;
    });
    EXPECT_GE(skeletons, 1);
    EXPECT_GE(effects, 1);
}

}  // namespace
