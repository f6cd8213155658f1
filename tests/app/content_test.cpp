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
#include "engine/core/World.h"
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

// Every scene file builds and every template file makes its object, with
// nothing refused or missing on the way.
TEST(Content, EverySceneAndTemplateFileBuildsWithoutAnError) {
    engine::BuildPaths::UseDefaultResourcePaths();
    engine::LogCapture logs;
    int scenes = 0, templates = 0;
    for (const std::string& name : engine::Resources::ListJson("scenes")) {
        SCOPED_TRACE(name);
        engine::World w(1);
        engine::WorldScope scope(w);
        std::string sceneName = name.substr(name.rfind('/') + 1);
        ASSERT_TRUE(w.scenes().Exists(sceneName));
        w.scenes().LoadScene(sceneName);
        w.Step(1.0 / 60);
        EXPECT_EQ(w.scenes().GetActiveScene().name, sceneName);
        ++scenes;
    }
    for (const std::string& name : engine::Resources::ListJson("templates")) {
        SCOPED_TRACE(name);
        engine::World w(1);
        engine::WorldScope scope(w);
        const engine::Template* t = w.FindTemplate(name);
        ASSERT_NE(t, nullptr);
        EXPECT_NE(w.Instantiate(*t), nullptr);
        ++templates;
    }
    for (const engine::LogLine& line : logs.lines())
        if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
    EXPECT_GE(scenes, 1);
    EXPECT_GE(templates, 1);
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
        {"class", "LookRenderer", "l"},       {"class", "NoSuchClass", "m"},
        {"class", "Renderer", "n"},  // abstract: never made by name
        {"scene", "DataTestScene", "o"},      {"scene", "EngineTestScene", "p"},
        {"scene", "NoSuchScene", "q"},
        {"template", "test/Crate", "r"},      {"template", "Crate", "s"},
        {"template", "NoSuchTemplate", "t"},
    };
    engine::LogCapture logs;
    std::vector<engine::ContentRef> missing = engine::ContentRefs::Missing(refs);
    std::string where;
    for (const auto& r : missing) where += r.where;
    EXPECT_EQ(where, "bdfhjkmnqt");
}

}  // namespace
