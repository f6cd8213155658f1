// Every behaviour tree, skeleton, effect and sequence in content/ loads, with
// every library of the game linked, so that the task classes and track kinds
// the files name are all registered, as they are in the game.

#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/SkeletonData.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Template.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SpriteAnimator.h"
#include "engine/sequence/SequencePlayer.h"

namespace {

// Checks every file of a content folder; how many there were.
int CheckFolder(const std::string& folder, const std::function<bool(const std::string&, const std::string&)>& ok) {
    int n = 0;
    for (const std::string& name : engine::Resources::ListJson(folder)) {
        std::string path = folder + "/" + name;
        auto text = engine::Resources::LoadBytes(path);
        EXPECT_TRUE(text && ok(path, *text)) << path;
        ++n;
    }
    return n;
}

TEST(Content, EveryTreeSkeletonEffectAndSequenceFileLoads) {
    engine::BuildPaths::UseDefaultResourcePaths();
    CheckFolder("bt", [](const std::string& p, const std::string& t) { return engine::bt::BehaviorTree::Validate(t, p); });
    int skeletons = CheckFolder("anim", [](const std::string& p, const std::string& t) {
        return engine::SkeletonData::Parse(t, p) != nullptr;
    });
    int animators = CheckFolder("fx/animators", [](const std::string& p, const std::string& t) {
        return engine::AnimatorController::Parse(t, p) != nullptr;
    });
    int effects = CheckFolder("fx", [](const std::string& p, const std::string& t) {
        if (p.rfind("fx/animators/", 0) == 0) return true;  // checked above
        return engine::ParticleSettings::Parse(t, p).has_value();
    });
    CheckFolder("sequence", [](const std::string& p, const std::string& t) { return engine::SequencePlayer::Validate(t, p); });
    EXPECT_GE(skeletons, 1);
    EXPECT_GE(effects - animators, 1);
}

}  // namespace
