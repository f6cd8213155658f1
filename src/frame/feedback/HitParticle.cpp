/*
 * OnDamage sends the hit point to the guests when it runs on the host of a networked object, then
 * shows the feedback locally. Guests reach the same Feedback through the remote call.
 */
#include "frame/feedback/HitParticle.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/net/RemoteCalls.h"
#include "engine/render/Renderer.h"
#include "frame/pool/PoolManager.h"

namespace game {
namespace {

const bool calls = engine::RegisterClientRpc("RpcOnDamage", &HitParticle::RpcOnDamage);

const auto fields = engine::ComponentFields<HitParticle>("HitParticle")
    .Template("hitParticle", &HitParticle::hitParticle)
    .Ref("soundMod", &HitParticle::soundMod);

}  // namespace

// Until this has run isNetwork is false, so a hit stays local.
void HitParticle::Start() { isNetwork = netIdentity() != nullptr; }

void HitParticle::OnDamage(DamageInfo damageInfo) {
    // The raw point is sent, so for a zero point each guest falls back on the position of its own
    // copy.
    if (isNetwork && isServer()) SendRpc("RpcOnDamage", damageInfo.position);
    Feedback(damageInfo.position);
}

void HitParticle::RpcOnDamage(engine::Vector3 position) {
    if (!isServer()) Feedback(position);
}

engine::GameObject* HitParticle::Feedback(engine::Vector3 position) {
    if (soundMod) soundMod->Play();
    if (hitParticle.empty()) return nullptr;
    const engine::Template* prefab = engine::Resources::Load(hitParticle);
    PoolManager* pool = PoolManager::SharedInstance();
    engine::GameObject* fx = prefab && pool ? pool->GetEntity(*prefab, 1, false) : nullptr;
    if (!fx) return nullptr;
    // The effect takes the sorting order of the nearest renderer here or above; without one it
    // keeps its own.
    if (auto* own = GetComponentInParent<engine::Renderer>())
        if (auto* r = fx->GetComponentInChildren<engine::Renderer>()) r->SetSortingOrder(own->sortingOrder());
    // The zero vector means the hit named no point.
    fx->transform().SetPosition(position == engine::Vector3{} ? transform().position() : position);
    return fx;
}

}  // namespace game
