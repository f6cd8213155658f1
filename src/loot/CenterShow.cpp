#include "loot/CenterShow.h"

#include <cmath>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/net/RemoteCalls.h"
#include "engine/render/Renderer.h"

namespace game {
namespace {

const bool registered = [] {
    engine::RegisterClientRpc("RpcSetupShow", &CenterShow::RpcSetupShowBody);
    return true;
}();

const auto fields = engine::ComponentFields<CenterShow>("CenterShow")
    .Vec3("showPosition", &CenterShow::showPosition)
    .Vec3("pricePosition", &CenterShow::pricePosition);

}  // namespace

engine::Vector3 CenterShow::ShowPositionInWorld() const { return transform().TransformPoint(showPosition); }
engine::Vector3 CenterShow::PricePositionInWorld() const { return transform().TransformPoint(pricePosition); }

int CenterShow::SortingOrder() const { return 1 - int(std::trunc(transform().position().y * 100)); }

void CenterShow::SetupShow(engine::GameObject* item) {
    if (!item) return;
    if (isServer()) SendRpc("RpcSetupShow", item);
    else if (!isClient()) RpcSetupShowBody(item);
}

void CenterShow::RpcSetupShowBody(engine::GameObject* item) {
    if (!item) return;
    engine::Transform& t = item->transform();
    t.SetParent(&transform(), true);
    t.SetLocalPosition(showPosition);
    // The look's drawn centre goes on the show point.
    if (auto* look = item->GetComponentInChildren<engine::LookRenderer>(true)) {
        const engine::Vector3 off = look->bounds().center - t.position();
        t.SetPosition(t.position() - engine::Vector3{off.x, off.y, 0});
    }
    if (auto* r = item->GetComponentInChildren<engine::Renderer>(true)) r->SetSortingOrder(SortingOrder());
}

}  // namespace game
