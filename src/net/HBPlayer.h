#pragma once
// The record of one player slot of a run: its player number (on the host
// also the input player that drives it), character, creature and the
// connection of the peer that owns the creature. LogicManager keeps the
// run's slots; the host repeats each addition and removal on the guest,
// whose copies have no connection. The slot also sets a new creature up on
// the peer that owns it and writes and reads the player's part of the saved
// run (one element of "Players"). Registered as "HBPlayer".

#include <string>

#include "engine/core/Object.h"
#include "frame/ports/IHBPlayer.h"
#include "frame/ports/INetworkManager.h"

namespace engine {
class GameObject;
class InputPlayer;
}  // namespace engine

namespace game {

class HBPlayer : public IHBPlayer {
public:
    // Without a connection, a host slot takes the host's own (connection 0);
    // on a guest (no server connections) it stays without.
    HBPlayer(int playerIndex, Character character, IPlayerObject* creature, int con = kNoConnection);

    int PlayerId() const override { return playerId; }
    Character GetCharacter() const override { return character; }
    IPlayerObject* Creature() const override { return creature.get(); }
    int Con() const override { return con; }
    // The input player whose id is playerId, or none.
    engine::InputPlayer* Input() const;

    // On the host's own connection the creature is set up here with the
    // input player of playerId; otherwise its peer is asked to, with its
    // input player 0.
    void Setup() override;
    // Runs on the peer that owns the player: out-of-map check, the gateway's
    // player and character, input, camera target, HUD and aim display.
    // uiIndex travels but is not used.
    static void SetupPlayer(engine::GameObject* playerObject, Character character, int uiIndex, int controllerIndex);
    // Destroys the creature's object on every peer; nothing without one.
    void DestroyCreature() override;

    // The run-save record, members in their fixed order.
    Json Serialize() const override;
    // Host: recreates the player of a record and returns its object. A record
    // it cannot read throws (the run loader logs "存档出错:" and drops the run).
    static engine::GameObject* Deserialize(const Json& json);

    int playerId;
    Character character;
    engine::Ref<IPlayerObject> creature;
    int con;
};

}  // namespace game
