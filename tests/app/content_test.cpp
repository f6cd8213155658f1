// Every behaviour tree, skeleton, effect, animator and sequence in content/ loads, with
// every library of the game linked, so that the task classes and track kinds
// the files name are all registered, as they are in the game.

#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/SkeletonData.h"
#include "engine/animator/Animator.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/ContentRefs.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/fx/ParticleSystem.h"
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

TEST(Content, EveryTreeSkeletonEffectAnimatorAndSequenceFileLoads) {
    engine::BuildPaths::UseDefaultResourcePaths();
    CheckFolder("bt", [](const std::string& p, const std::string& t) { return engine::bt::BehaviorTree::Validate(t, p); });
    int skeletons = CheckFolder("anim", [](const std::string& p, const std::string& t) {
        return engine::SkeletonData::Parse(t, p) != nullptr;
    });
    int animators = CheckFolder("animator", [](const std::string& p, const std::string& t) {
        return engine::AnimatorController::Parse(t, p) != nullptr;
    });
    int effects = CheckFolder("fx", [](const std::string& p, const std::string& t) {
        return engine::ParticleSettings::Parse(t, p).has_value();
    });
    CheckFolder("sequence", [](const std::string& p, const std::string& t) { return engine::SequencePlayer::Validate(t, p); });
    EXPECT_GE(skeletons, 1);
    EXPECT_GE(effects, 1);
    EXPECT_GE(animators, 1);
}

// Every name that content points at (looks, sounds, terms, templates, task
// classes, animations, table prefabs, ...) exists.
TEST(Content, EveryNameThatDataPointsAtExists) {
    engine::BuildPaths::UseDefaultResourcePaths();
    std::vector<engine::ContentRef> refs = engine::ContentRefs::Collect();
    std::vector<engine::ContentRef> missing = engine::ContentRefs::Missing(refs);
    for (const auto& r : missing) ADD_FAILURE() << r.where << " names the " << r.kind << " '" << r.name << "'";
}

// The check itself: each kind resolves what exists and refuses what does not,
// and the message names the place that points at the missing name.
TEST(Content, MissingNamesAreReportedWithTheirPlace) {
    engine::BuildPaths::UseDefaultResourcePaths();
    std::vector<engine::ContentRef> refs = {
        {"look", "test/ball", "a"},           {"look", "test/no_such_look", "b"},
        {"sound", "sounds/Pick", "c"},        {"sound", "sounds/NoSuchSound", "d"},
        {"term", "test_scene_title", "e"},    {"term", "no_such_term", "f"},
        {"animation", "test/beacon:pulse", "g"}, {"animation", "test/beacon:no_such", "h"},
        {"task", "Sequence", "i"},            {"task", "NoSuchTask", "j"},
        {"no such kind", "x", "k"},
    };
    engine::LogCapture logs;
    std::vector<engine::ContentRef> missing = engine::ContentRefs::Missing(refs);
    std::string where;
    for (const auto& r : missing) where += r.where;
    EXPECT_EQ(where, "bdfhjk");
}

}  // namespace
