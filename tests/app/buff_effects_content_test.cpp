// The effects that damage over time, invulnerability and the instant skills
// show: each has a pool entry whose template exists, and the attached ones
// stay on their creature until taken off.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "frame/GlobalConstant.h"
#include "frame/pool/PoolManager.h"

namespace {

using game::GlobalConstant;

// Checks each effect twice: first as data, where its key needs a pool entry and that entry a
// registered template, then live, by taking one from the pool and seeing whether it is still
// active after a while.
TEST(BuffEffectContent, EveryEffectOfTheseBuffsAndSkillsIsPooledFromATemplate) {
    engine::BuildPaths::UseDefaultResourcePaths();
    engine::LogCapture log;
    const game::PoolRegistration r = game::PoolRegistration::Load();
    // Searches the three lists in order and returns the first match, or null; the pointer refers
    // into `r`, which must outlive it.
    auto find = [&](std::string_view key) -> const game::PoolObject* {
        for (const auto* list : {&r.prefabPool, &r.damagePool, &r.fxPool})
            for (const game::PoolObject& p : *list)
                if (p.key == key) return &p;
        return nullptr;
    };
    // The scope makes this world current before the pool manager is instantiated and looked up
    // through its shared instance.
    engine::World world(7);
    engine::WorldScope scope(world);
    const engine::Template* t = engine::Resources::Load("PoolManager");
    ASSERT_NE(t, nullptr);
    world.Instantiate(*t);
    game::PoolManager* pm = game::PoolManager::SharedInstance();
    ASSERT_NE(pm, nullptr);

    struct Case {
        std::string_view key;
        bool worn;  // attached to a creature until its buff leaves
    };
    const Case cases[] = {
        {GlobalConstant::KeyFXBurn, true},
        {GlobalConstant::KeyFXPoison, true},
        {GlobalConstant::KeyFXEnemyShield, true},
        {GlobalConstant::KeyFXBulletCleanerM, false},
        {GlobalConstant::KeyFXStopAround, false},
    };
    for (const Case& c : cases) {
        // Names the key in any failure below; a failed ASSERT ends the whole test, so later cases
        // then go unchecked.
        SCOPED_TRACE(std::string(c.key));
        const game::PoolObject* entry = find(c.key);
        ASSERT_NE(entry, nullptr) << "no pool entry";
        EXPECT_NE(engine::TemplateRegistry::FindShared(entry->prefab), nullptr) << entry->prefab;
        engine::Ref<engine::GameObject> fx(pm->GetEntity(c.key));
        ASSERT_TRUE(fx);
        // 180 frames, three seconds at 60 a second: a one-shot effect must have switched itself
        // off by then.
        world.RunFrames(3 * 60);
        EXPECT_EQ(fx->activeSelf(), c.worn) << (c.worn ? "a worn effect stays" : "a one-shot effect ends itself");
    }
    // The capture began before the pools were loaded, so a warning from loading fails the test
    // too.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
