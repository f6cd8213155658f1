#pragma once
// Drawing order by height: an object lower on screen stands in front. A
// renderer's sorting order is the negation of its world y x 100, truncated
// toward zero. StaticY sets it at start and on every enable (scenery costs
// nothing per frame); DynamicY keeps it current after every frame's updates.
//
// A sorter may follow another: the nearest parent with a StaticY (isBaseParent,
// plus yOffset), one set with SetTarget (an object clinging to another), or
// the height of another object (SetTransformTarget: a held weapon sorts by
// its holder).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Renderer;
}

namespace game {

class StaticY : public engine::Component {
public:
    bool isBaseParent = false;
    int yOffset = 0;  // added to the base sorter's order (only then)
    engine::Ref<engine::Renderer> render;
    engine::Ref<StaticY> baseTargetY;
    engine::Ref<engine::GameObject> transformTarget;

    int GetSortingOrder();
    void SetupSortingOrder();
    void SetTarget(StaticY* baseStaticY) { baseTargetY = engine::MakeRef(baseStaticY); }
    void SetTransformTarget(engine::Transform* target);

    // The order of a height: -(y x 100), truncated toward zero; held within
    // int's range (a height that is not a number gives 0).
    static int OrderOf(float y);

    // Without a renderer the sorter has nothing to sort: it logs and removes itself.
    void Awake() override;
    void OnEnable() override { SetupSortingOrder(); }
    void Start() override { SetupSortingOrder(); }
};

class DynamicY : public StaticY {
public:
    void LateUpdate() override { SetupSortingOrder(); }
};

}  // namespace game
