// The chests the loot service loads by path, as authored in content/.

#include <gtest/gtest.h>

#include "engine/animator/Animator.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "frame/services/SoundComponents.h"
#include "loot/CenterShow.h"
#include "loot/TreasureChest.h"
#include "loot/TreasureChestHurt.h"
#include "support/TestSupport.h"

namespace game {
namespace {

// Resource paths are set in the constructor, before the test body runs, because the test loads the
// authored templates by path. It then instantiates each one in the fixture's world and inspects
// the components the loot service relies on.
struct LootContentTest : testing_support::WorldTest {
    LootContentTest() { engine::BuildPaths::UseDefaultResourcePaths(); }
};

TEST_F(LootContentTest, EveryChestTemplateCarriesWhatTheServiceUses) {
    // Every chest type the service makes, with the type of the template it
    // comes from: a Trap chest is a Nice one, the boss's EndPro a Pro one and
    // the guide's a Normal one.
    struct Kind {
        // `type` is what the service is asked for and `made` is the chest type the loaded template
        // must carry, so Trap passes with a Nice template. The loop below unpacks them as `asked`
        // and `type`.
        ChestType type, made;
        bool hurt;
    };
    const Kind kinds[] = {{ChestType::Normal, ChestType::Normal, false}, {ChestType::Nice, ChestType::Nice, false},
                          {ChestType::Pro, ChestType::Pro, false},       {ChestType::Trap, ChestType::Nice, false},
                          {ChestType::EndPro, ChestType::Pro, false},    {ChestType::Hurt, ChestType::Hurt, true},
                          {ChestType::Guide, ChestType::Normal, false}};
    for (const auto& [asked, type, hurt] : kinds) {
        const char* path = TreasureChest::TemplateOf(asked);
        const engine::Template* t = engine::Resources::Load(path);
        // This has to be fatal, as the next line dereferences the template. The kinds after a
        // missing one are then not checked.
        ASSERT_NE(t, nullptr) << path;
        engine::GameObject* go = world.Instantiate(*t);
        auto* chest = go->GetComponent<TreasureChest>();
        ASSERT_NE(chest, nullptr) << path;
        EXPECT_EQ(chest->chestType, type) << path;
        // The lookup by base type also finds the derived component, so the cast tells the two
        // apart. It must succeed for Hurt and fail for the other six.
        EXPECT_EQ(dynamic_cast<TreasureChestHurt*>(chest) != nullptr, hurt) << path;
        ASSERT_NE(chest->container.get(), nullptr) << path;
        EXPECT_NE(chest->DisplayPoint(), go->transform().position()) << "the display point sits inside the chest";
        EXPECT_NE(go->GetComponent<SoundMod>(), nullptr) << path;
        EXPECT_NE(go->GetComponentInChildren<AutoplaySoundMod>(true), nullptr) << path << ": the opening sound";
        ASSERT_FALSE(chest->chestOpenFXPrefab.empty());
        EXPECT_NE(engine::Resources::Load(chest->chestOpenFXPrefab), nullptr);
        auto* anim = go->GetComponent<engine::Animator>();
        ASSERT_NE(anim, nullptr) << path;
        const engine::AnimatorController* c = anim->controller();
        ASSERT_NE(c, nullptr) << path;
        // A name the controller lacks gives a negative index.
        for (const char* state : {"idle", "open", "open_idle"}) EXPECT_GE(c->FindState(state), 0) << state;
        for (const char* trigger : {"open", "hited"}) EXPECT_GE(c->FindParameter(trigger), 0) << trigger;
        const engine::AnimationClip& open = *c->states()[size_t(c->FindState("open"))].clip;
        int drops = 0;
        for (const engine::ClipEvent& e : open.events)
            if (e.method == "DropLoot") {
                ++drops;
                // For a clip of 2 seconds the event must lie between 1.2 and 2 seconds.
                EXPECT_GE(e.time, open.length * 0.6f) << "near the end of the opening";
                EXPECT_LE(e.time, open.length);
            }
        // A second event would call the method twice in one opening, and without one the clip
        // would never call it.
        EXPECT_EQ(drops, 1) << path;
    }
}

}  // namespace
}  // namespace game
