#include "loot/BottomCenterShow.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace game {
namespace {

const auto fields = engine::ComponentFields<BottomCenterShow>("BottomCenterShow").Inherits<CenterShow>();

}  // namespace

void BottomCenterShow::SetupShow(engine::GameObject* item) {
    if (!item) return;
    engine::Transform& t = item->transform();
    t.SetParent(&transform(), true);
    t.SetLocalPosition(showPosition);
    // Only the goods' own look counts; its drawn centre goes over the point.
    if (auto* look = item->GetComponent<engine::LookRenderer>()) {
        const float off = look->bounds().center.x - t.position().x;
        t.SetPosition(t.position() - engine::Vector3{off, 0, 0});
    }
}

}  // namespace game
