/*
 * A burst runs once, in BlowAway: the look read in Start is handed to a pooled piece, the sound
 * plays and the object is destroyed. The piece is optional; with no look or no pool, the sound and
 * the removal still happen.
 */
#include "frame/feedback/HitBlowObject.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "frame/GlobalConstant.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/IDropObject.h"

namespace game {
namespace {
const auto fields = engine::ComponentFields<HitBlowObject>("HitBlowObject");
}  // namespace

void HitBlowObject::Start() {
    if (auto* r = GetComponent<engine::LookRenderer>()) baseSprite = r->lookName();
    soundMod = engine::MakeRef(GetComponent<SoundMod>());
}

void HitBlowObject::BlowAway(engine::Vector2 force) {
    if (gameObject().IsDestroyPending()) return;  // it bursts once
    PoolManager* pool = PoolManager::SharedInstance();
    if (engine::GameObject* piece = !baseSprite.empty() && pool ? pool->GetEntity(GlobalConstant::KeyPieceBlowEntity) : nullptr) {
        if (auto* r = piece->GetComponentInChildren<engine::LookRenderer>()) r->SetLook(baseSprite);
        piece->transform().SetPosition(transform().position());
        // The accumulated scale is copied, not the local one: a local 0.5 under a parent scaled 2
        // gives the piece 1.
        piece->transform().SetLocalScale(transform().lossyScale());
        if (auto* drop = piece->GetComponent<IDropObject>()) drop->SetDirection({force.x, force.y, 0});
    }
    if (soundMod) soundMod->Play();
    world().Destroy(&gameObject());
}

}  // namespace game
