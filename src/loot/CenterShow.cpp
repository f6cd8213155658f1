/*
 * Puts goods on a display slot, ties their sale to the slot and shows a sign in place of missing
 * or sold goods. SetupSale is the way in: it prepares the SaleItem, turns off depth sorting, hooks
 * the sale signal and then calls the virtual SetupShow to place the goods. Visible changes go
 * through Everyone, which sends a remote call on the host, runs the body directly without a
 * session and does nothing on a guest.
 */
#include "loot/CenterShow.h"

#include <cmath>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/RemoteCalls.h"
#include "engine/render/Renderer.h"
#include "frame/GlobalConstant.h"
#include "engine/core/WholeNumbers.h"
#include "frame/depth/StaticY.h"
#include "frame/pool/PoolManager.h"
#include "loot/SaleItem.h"

namespace game {
namespace {

// Each name must match the string given to Everyone, since the remote call is sent by name.
const bool registered = [] {
    engine::RegisterClientRpc("RpcSetupShow", &CenterShow::RpcSetupShowBody);
    engine::RegisterClientRpc("RpcDyActive", &CenterShow::RpcDyActiveBody);
    engine::RegisterClientRpc("RpcShowSign", &CenterShow::RpcShowSignBody);
    return true;
}();

const auto fields = engine::ComponentFields<CenterShow>("CenterShow")
    .Vec3("showPosition", &CenterShow::showPosition)
    .Vec3("pricePosition", &CenterShow::pricePosition);

}  // namespace

engine::Vector3 CenterShow::ShowPositionInWorld() const { return transform().TransformPoint(showPosition); }
engine::Vector3 CenterShow::PricePositionInWorld() const { return transform().TransformPoint(pricePosition); }

int CenterShow::SortingOrder() const {
    // A slot at height 1.234 gives 1 - 123 = -122, and one at -0.5 gives 1 + 50 = 51, so the lower
    // slot draws in front.
    return engine::Mathf::TruncToInt(1.0 - double(std::trunc(transform().position().y * 100)));
}

SaleItem* CenterShow::SetupSale(engine::GameObject* item, bool showSign) {
    SaleItem* sale = item ? item->GetComponent<SaleItem>() : nullptr;
    if (!sale) {
        if (item) engine::Log::Warning("CenterShow '{}': '{}' has no SaleItem; nothing is shown", gameObject().name(),
                                       item->name());
        if (showSign) Everyone("RpcShowSign", &CenterShow::RpcShowSignBody);
        return nullptr;
    }
    sale->SetEnabled(true);
    sale->PricePosition = PricePositionInWorld();
    // The sorter has to stop before the goods are placed, or it could replace the fixed order that
    // RpcSetupShowBody gives them.
    Everyone("RpcDyActive", &CenterShow::RpcDyActiveBody, item, false);
    // The handler outlives this call, so it holds the goods by Ref and looks them up only when the
    // sale happens; RpcDyActiveBody accepts null.
    engine::Ref<engine::GameObject> goods = engine::MakeRef(item);
    // Each call connects one more handler, so displaying the same goods twice makes both run on a
    // sale.
    sale->OnSale.Connect([this, goods, showSign] {
        if (showSign) Everyone("RpcShowSign", &CenterShow::RpcShowSignBody);
        Everyone("RpcDyActive", &CenterShow::RpcDyActiveBody, goods.get(), true);
    });
    SetupShow(item);
    return sale;
}

void CenterShow::SetupShow(engine::GameObject* item) {
    if (!item) return;
    Everyone("RpcSetupShow", &CenterShow::RpcSetupShowBody, item);
}

void CenterShow::RpcDyActiveBody(engine::GameObject* go, bool active) {
    if (auto* sorter = go ? go->GetComponent<DynamicY>() : nullptr) sorter->SetEnabled(active);
}

void CenterShow::RpcShowSignBody() {
    PoolManager* pool = PoolManager::SharedInstance();
    engine::GameObject* sign = pool ? pool->GetEntity(GlobalConstant::KeyShopSoldOutSign) : nullptr;
    if (!sign) return;
    sign->transform().SetPosition(ShowPositionInWorld());
    if (auto* r = sign->GetComponentInChildren<engine::Renderer>(true)) r->SetSortingOrder(SortingOrder());
}

void CenterShow::RpcSetupShowBody(engine::GameObject* item) {
    if (!item) return;
    engine::Transform& t = item->transform();
    t.SetParent(&transform(), true);
    t.SetLocalPosition(showPosition);
    // The look's drawn centre goes on the show point.
    if (auto* look = item->GetComponentInChildren<engine::LookRenderer>(true)) {
        // The offset is measured after the pivot is on the point. With the point at x = 3 and the
        // drawn centre at 3.2, the goods move by -0.2 and the centre lands on 3; z is left alone.
        const engine::Vector3 off = look->bounds().center - t.position();
        t.SetPosition(t.position() - engine::Vector3{off.x, off.y, 0});
    }
    if (auto* r = item->GetComponentInChildren<engine::Renderer>(true)) r->SetSortingOrder(SortingOrder());
}

}  // namespace game
