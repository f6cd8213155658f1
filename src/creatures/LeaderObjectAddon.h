#pragma once
// Makes its creature a leader (CreatureObject::IsLeader): aimed at before
// common enemies, deaf to pushes and control buffs, and shown with a
// boss-style health bar on every peer once activated. No fields of its own.

#include "engine/net/NetworkBehaviour.h"

namespace game {

class CreatureObject;

class LeaderObjectAddon : public engine::NetworkBehaviour {
public:
    // Host (the enemy spawner, for a leader made with a bar): RpcActive to
    // every peer, then the creature's health and shield again, so that the
    // new bars start filled as they should.
    void Active();
    // Every peer: a boss bar is made for this creature.
    void RpcActiveBody();

    // How a peer shows a leader's bar ("UI/UIBossHp_mobile" bound to the
    // creature); the HUD registers it. Without one no bar shows. Returns the
    // previous one.
    using BarMaker = void (*)(CreatureObject& leader);
    static BarMaker SetBarMaker(BarMaker maker);
    // Every peer: that boss-style bar for any creature (bosses show it too);
    // nothing while no maker is registered.
    static void MakeBar(CreatureObject& creature);
};

}  // namespace game
