#include "creatures/SuicideCreatureObject.h"

#include <utility>

#include "engine/core/ComponentFields.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"

namespace game {
namespace {

const auto suicideCreatureFields =
    engine::ComponentFields<SuicideCreatureObject>("SuicideCreatureObject").Inherits<CreatureObject>();

}  // namespace

void SuicideCreatureObject::Suicide(engine::Vector3 targetPos, float duration, std::function<void()> callback) {
    engine::Ref<SuicideCreatureObject> self = engine::MakeRef(this);
    auto arrived = [self, callback = std::move(callback)] {
        // Only a living creature ends itself (one without a body keeps its
        // tween through a death).
        SuicideCreatureObject* c = self.get();
        if (!c || !c->IsAlive()) return;
        c->DestroySelf();
        if (callback) callback();
    };
    if (body2D) {
        engine::Tweens::Move(*body2D, targetPos.xy(), duration).OnComplete(std::move(arrived));
        return;
    }
    // A creature without a body still arrives (and ends), moved by its object.
    const engine::Vector3 to{targetPos.x, targetPos.y, transform().position().z};
    engine::Tweens::Move(transform(), to, duration).OnComplete(std::move(arrived));
}

void SuicideCreatureObject::DestroySelf() { Suicide(); }

}  // namespace game
