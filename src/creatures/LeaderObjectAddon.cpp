/*
 * Active starts a leader's bar: the server sends RpcActive, whose body calls the installed bar
 * maker, and the current health and shield are then announced through the creature.
 */
#include "creatures/LeaderObjectAddon.h"

#include <utility>

#include "creatures/CreatureObject.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/net/RemoteCalls.h"

namespace game {
namespace {

// One maker shared by all leaders; while it is null, MakeBar does nothing.
LeaderObjectAddon::BarMaker barMaker = nullptr;

// The name must match the one Active passes to SendRpc.
const bool registered = engine::RegisterClientRpc("RpcActive", &LeaderObjectAddon::RpcActiveBody);
const auto leaderFields = engine::ComponentFields<LeaderObjectAddon>("LeaderObjectAddon");

}  // namespace

// Returns the previous maker, so a caller can put it back later.
LeaderObjectAddon::BarMaker LeaderObjectAddon::SetBarMaker(BarMaker maker) { return std::exchange(barMaker, maker); }

void LeaderObjectAddon::MakeBar(CreatureObject& creature) {
    if (barMaker) barMaker(creature);
}

void LeaderObjectAddon::Active() {
    auto* creature = GetComponent<CreatureObject>();
    if (!creature) {
        engine::Log::Error("{}: LeaderObjectAddon needs a creature on its object", gameObject().name());
        return;
    }
    if (isServer()) SendRpc("RpcActive");
    else if (!isClient()) RpcActiveBody();  // a world without a session
    // Comes after the bar request, so the values follow the call that makes the bar.
    creature->RpcHpInvoke(creature->CurrentHp(), creature->HpMax());
    creature->RpcShieldInvoke(creature->CurrentShield(), creature->ShieldMax());
}

void LeaderObjectAddon::RpcActiveBody() {
    auto* creature = GetComponent<CreatureObject>();
    if (!creature) {
        engine::Log::Error("{}: LeaderObjectAddon needs a creature on its object", gameObject().name());
        return;
    }
    MakeBar(*creature);
}

}  // namespace game
