#pragma once
// A character station in the hub: a playable character that nobody plays
// stands there as a talking NPC. Using it takes two presses: the first makes
// the figure stand up, say a line and show whether the character is free to
// take or what it costs; the second takes the character, or asks in the
// popup whether to buy it for cores.
//
// Cores and unlocks live in each device's own progress store, so the host
// only forwards the use to the peer of the player who used the station (the
// buyer's peer), which decides with its own store and then asks the host
// for the switch (ClientManager's CmdChangeCharacterInvoke). The host raises
// OnChangeCharacter, and the hub makes the switch. Whether the station waits
// for its second press (`isSaying`) is each peer's own: two players on one
// device share it.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "frame/data/GameTypes.h"
#include "frame/ports/INPCCharacter.h"
#include "props/NPC.h"

namespace engine {
class SkeletonAnimation;
}

namespace game {

class NPCCharacter : public NPC, public INPCCharacter {
public:
    // Key under which the station holds the core counter on screen.
    static constexpr std::string_view KeyCoreCounter = "Npc";

    Character character = Character::unknown;  // set in the scene
    // Every skeleton among the station's active children and itself, taken in Init.
    std::vector<engine::Ref<engine::SkeletonAnimation>> skeletons;
    // This peer's: the first press was made and the second is awaited.
    bool isSaying = false;

    // Every peer, once the host says so: the base's, then the figures.
    void Init() override;
    // Host: the NPC's step, then every peer hears whether anyone targets the
    // station (nobody: it resets).
    void UpdateHighlight() override;
    // Host: the use goes to the player's own peer; no line is said here.
    void OnInteraction(IPlayerObject& target) override;

    // --- INPCCharacter -----------------------------------------------------------------------------
    // Host: raises OnChangeCharacter(this, player).
    void ChangeCharacterInvoke(IPlayerObject* player) override;
    Character NpcCharacter() const override { return character; }

    // The figures rise to their selection pose, and go back to rest (this peer).
    void StandUp();
    void Rest();

    // --- remote-call bodies -----------------------------------------------------------------------
    // Every peer: false resets the station; true changes nothing.
    void RpcUpdateHighlightBody(bool isHighlight);
    // The buyer's peer: a press on the station by the player of playerGO.
    void TargetOnInteractionBody(engine::GameObject* playerGO);

private:
    // This peer: tips and core counter closed, figures at rest, back to the first press.
    void ResetStation();
    // The buyer's peer asks the host to switch playerGO's player to this character.
    void RequestChange(engine::GameObject* playerGO);
};

}  // namespace game
