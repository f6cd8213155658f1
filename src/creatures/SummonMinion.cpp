/*
 * Ties a minion to its summoner in both directions: the summoner's OnDead signal makes the minion
 * die, and the minion's disabling is reported through ISummonControl. SetMaster makes both ties,
 * OnDisable reports and has this component destroyed, and OnDestroy cuts the signal.
 */
#include "creatures/SummonMinion.h"

#include "creatures/CreatureObject.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/World.h"

namespace game {
namespace {

const auto summonMinionFields = engine::ComponentFields<SummonMinion>("SummonMinion");

}  // namespace

void SummonMinion::SetMaster(ISummonControl* host) {
    // Comes first, while `master` still names the old summoner whose signal has to be let go.
    Unfollow();
    summonControl = engine::Ref<ISummonControl>(host);
    master = engine::Ref<CreatureObject>(dynamic_cast<CreatureObject*>(host));
    if (CreatureObject* m = master.get()) followLink_ = m->OnDead.Connect([this] { FollowDead(); });
    creature = engine::MakeRef(GetComponentInChildren<CreatureObject>(true));
    if (creature) creature->isMinoin = true;
}

void SummonMinion::FollowDead() {
    if (creature) creature->TryDead(false);
}

void SummonMinion::OnDisable() {
    // Told once: the component is on its way out.
    if (ISummonControl* host = summonControl.get()) {
        // Cleared before the call, so a second OnDisable finds no summoner and can't report the
        // same minion twice.
        summonControl.reset();
        host->OnMinionDead();
    }
    world().Destroy(this);
}

void SummonMinion::OnDestroy() {
    Unfollow();
    if (creature) creature->isMinoin = false;
}

void SummonMinion::Unfollow() {
    if (CreatureObject* m = master.get(); m && followLink_) m->OnDead.Disconnect(followLink_);
    followLink_ = 0;
}

}  // namespace game
