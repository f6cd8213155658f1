#pragma once
// The controller of the tutorial scene "Guide": six small rooms in a row,
// each teaching one action and keeping the door ahead shut until its goal is
// met, with the guide NPC running ahead from spot to spot and speaking in its
// bubble. The host decides everything; the doors, the NPC's lines and the
// scenery of rooms 3 and 4 reach the guest by remote calls. Leaving the scene
// marks the tutorial as passed.
//
// Rooms: 1 kill the monsters, 2 reach the goal area, 3 use the main skill
// (every player) and kill the target, 4 pick up a weapon and switch (any
// player), 5 clear the spawned enemies (a chest follows), 6 open the map.
// Door i leads into room i + 1; door 6 leads out of room 6.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/net/NetworkBehaviour.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "hud/InputActionIcon.h"

namespace engine {
class Animator;
class GameObject;
class SkeletonAnimation;
class Transform;
}  // namespace engine

namespace game {

class BeginnersGuideRoomTrigger;
class CreatureObject;
class EnemySpawnLayer;
class ICreature;
class IHBPlayer;
class PanelChatByBeginnersGuide;

class BeginnersGuide : public engine::NetworkBehaviour {
public:
    static constexpr int kDoorCount = 7;
    // The mean frame time above which the low-quality question is asked (27 fps).
    static constexpr float kSlowFrameTime = 0.037037037f;
    static constexpr float kFrameRateProbeTime = 4;

    // --- set in the scene --------------------------------------------------------------
    // Door i + 1: its blocks, each with an animator ("IsLock") and a 2D collider.
    std::array<std::vector<engine::Ref<engine::Animator>>, kDoorCount> doorGroups;
    engine::Ref<engine::GameObject> layer1, layer3, layer4;
    engine::Ref<EnemySpawnLayer> layer5;
    engine::Ref<engine::GameObject> chestPoint;
    engine::Ref<BeginnersGuideRoomTrigger> startTrigger, exitTrigger2;
    std::vector<engine::Ref<BeginnersGuideRoomTrigger>> triggers;  // trigger i starts room i + 1
    std::vector<engine::Ref<engine::GameObject>> revivePositions;  // one per trigger
    engine::Ref<engine::GameObject> revivePos;  // the point the revive buffs read; moved room by room
    engine::Ref<engine::SkeletonAnimation> npc;
    std::vector<engine::Ref<engine::GameObject>> npcPositions;  // spots 0 to 6
    engine::Ref<PanelChatByBeginnersGuide> panelGuideBubble;
    std::vector<std::string> dialogues;  // 17 terms, one per line

    // --- state ---------------------------------------------------------------------------
    std::array<std::vector<engine::Ref<engine::Animator>>, kDoorCount> doors;
    engine::Ref<CreatureObject> layer3Creature;
    engine::Ref<engine::GameObject> chest;
    bool isStart = false;
    engine::RoutineHandle selectAimRoutine;  // the aim-style prompt while it runs
    int currentRoomIndex = 0;                // 0 before room 1, then the room entered last
    bool roomIsRunning = false;
    std::vector<engine::Ref<ICreature>> monsterList;  // living creatures not of the players' side
    std::vector<std::shared_ptr<IHBPlayer>> players;
    bool isBegin1 = false;
    std::vector<bool> isMainSkills, isSwitchWeapons, isOpenMaps;
    // Shared with the players' pick-up buffs, which may outlive this scene.
    std::shared_ptr<std::vector<bool>> isPickUpWeapons = std::make_shared<std::vector<bool>>();
    bool hadSkillEnd = false, hadPickUpEnd = false;
    // Room 5's spawn is still bringing its enemies.
    bool isLayer5Spawning = false;

    // --- engine hooks ----------------------------------------------------------------------
    // Every peer: listeners, doors shut, the revive buffs, scenery hidden, frame-rate probe.
    void Start() override;
    // Host: the opening, the current room's goal, then the next room's trigger.
    void Update() override;
    // Leaving the scene (every peer): passed, listeners off, players reset next room, chest back.
    void OnDestroy() override;

    // --- doors (the host also tells the guest) ---------------------------------------------
    void OpenDoor(int doorIndex);
    void CloseDoor(int doorIndex);
    bool IsDoorOpen(int doorIndex) const;

    // --- lines (the host sends them to every peer) ----------------------------------------------
    void ShowNpc(int npcId, int dialogue, bool isEnd);
    void ShowNpc(int npcId, int dialogue, const std::string& actionName, bool isEnd);
    // Moves the NPC to its spot with a puff of smoke and the bubble above it.
    void ShowNpc(int npcId);
    // The glyphs of an action: input player 0's, and input player 1's when
    // two play on this device.
    std::array<IconInfo, 2> GetIconsByAction(const std::string& actionName) const;
    void SetAimStyle(bool isAutoAim);

    engine::Routine CheckFrameRateRoutine();
    // The aim-style question of touch screens; nothing starts it on this platform.
    engine::Routine AimStyleSelectRoutine();

    void OnCreatureBorn(const CreatureBornEvent& e);
    void OnCreatureDead(const CreatureDeadEvent& e);

    // --- remote-call bodies -----------------------------------------------------------------------
    void RpcShowNpcBody(int npcId, int dialogue, bool isEnd);
    void RpcShowNpc2Body(int npcId, int dialogue, std::string actionName, bool isEnd);
    void RpcOpenDoorBody(int doorIndex);
    void RpcCloseDoorBody(int doorIndex);
    void RpcSetActiveLayer3Body();
    void RpcSetActiveLayer4Body();

private:
    void Opening();
    // False when the frame stops here (the room waits for more).
    bool RoomGoal();
    void NextRoom();
    void StartRoom(int room);
    void Room5Done();
    void CheckRoom5Done();
    engine::Routine SpawnLayer5();
    // Marks the entries of slots whose input player let go of the action this frame.
    void MarkReleased(std::vector<bool>& flags, std::string_view action) const;
    void SetDoor(int doorIndex, bool locked);
    // Sends the broadcast when spawned on a running host, else runs it here.
    template <class... A>
    void Broadcast(const char* name, void (BeginnersGuide::*body)(A...), const std::decay_t<A>&... args);
    // The NPC's animations, on the host (the guest follows each start).
    void Play(const std::string& name, bool loop);
    void Queue(const std::string& name, bool loop);
    void PruneMonsters();
    const std::string* Dialogue(int dialogue) const;

    EventDispatcher::Subscription onBorn_, onDead_;
    uint64_t npcStartHook_ = 0;
    bool started_ = false;
};

}  // namespace game
