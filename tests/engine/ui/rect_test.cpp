#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"

namespace engine {
namespace {

TEST(RectTransformTest, ChildSitsAtItsAnchorsInsideItsParent) {
    World world;
    WorldScope scope(world);
    GameObject* parent = world.CreateGameObject("Parent");
    auto* prt = parent->AddComponent<RectTransform>();
    prt->SetSizeDelta({200, 100});
    GameObject* child = world.CreateGameObject("Child");
    child->transform().SetParent(&parent->transform(), false);
    auto* rt = child->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({10, 20});
    EXPECT_FLOAT_EQ(child->transform().localPosition().x, -100);
    EXPECT_FLOAT_EQ(child->transform().localPosition().y, -50);
}

}  // namespace
}  // namespace engine
