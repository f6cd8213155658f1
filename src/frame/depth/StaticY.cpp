#include "frame/depth/StaticY.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/WholeNumbers.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace game {

// Taken in double, so a height beyond int's range gives the farthest order
// rather than an overflow.
int StaticY::OrderOf(float y) { return engine::Mathf::TruncToInt(-double(std::trunc(y * 100))); }

void StaticY::Awake() {
    render = engine::MakeRef(GetComponent<engine::Renderer>());
    if (!render) {
        engine::Log::Warning("Need renderer:{}", gameObject().name());
        SetEnabled(false);
        world().Destroy(this);
    }
}

int StaticY::GetSortingOrder() {
    if (isBaseParent) {
        // Searched again on every call: the parent may have changed.
        for (engine::Transform* t = transform().parent(); t; t = t->parent())
            if (auto* s = t->gameObject().GetComponent<StaticY>()) {
                baseTargetY = engine::MakeRef(s);
                break;
            }
    }
    if (StaticY* base = baseTargetY.get(); base && base != this) return base->GetSortingOrder() + yOffset;
    const engine::GameObject* of = transformTarget ? transformTarget.get() : &gameObject();
    return OrderOf(of->transform().position().y);
}

void StaticY::SetupSortingOrder() {
    if (engine::Renderer* r = render.get()) r->SetSortingOrder(GetSortingOrder());
}

void StaticY::SetTransformTarget(engine::Transform* target) {
    transformTarget = engine::MakeRef(target ? &target->gameObject() : nullptr);
}

}  // namespace game
