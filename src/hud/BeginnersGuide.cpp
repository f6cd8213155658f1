/*
 * Drives the tutorial level as a chain of rooms that only the server advances. In each server
 * frame Update tries the opening, then asks RoomGoal about the running room, and NextRoom polls
 * the trigger that leads onward and calls StartRoom. currentRoomIndex and roomIsRunning carry the
 * progress; the birth and death events keep monsterList, which decides rooms 1 and 5. What other
 * peers must see goes out as remote calls: Broadcast for lines and layers, a call plus a local
 * change for doors. Start has to run first, as it copies the doors and collects the players.
 */
#include "hud/BeginnersGuide.h"

#include <algorithm>

#include "creatures/CreatureObject.h"
#include "creatures/GuideBuffs.h"
#include "creatures/SkeletonAnimationHelper.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/animator/Animator.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/input/InputPlayer.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/RemoteCalls.h"
#include "engine/physics/Collider2D.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/IHBPlayer.h"
#include "frame/ports/ILevelManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/services/BeginnersGuideRoomTrigger.h"
#include "frame/services/PlatformManager.h"
#include "hud/SpeechPanels.h"
#include "level/rooms/EnemySpawnLayer.h"
#include "loot/LootManager.h"
#include "loot/TreasureChest.h"
#include "player/PlayerObject.h"
#include "ui/SettingManager.h"
#include "ui/UIManager.h"

namespace game {
namespace {

using G = BeginnersGuide;

// Runs during static initialization. The names have to match the strings given to SendRpc and
// Broadcast, because a call is sent by name.
const bool remoteCalls = [] {
    engine::RegisterClientRpc("RpcShowNpc", &G::RpcShowNpcBody);
    engine::RegisterClientRpc("RpcShowNpc2", &G::RpcShowNpc2Body);
    engine::RegisterClientRpc("RpcOpenDoor", &G::RpcOpenDoorBody);
    engine::RegisterClientRpc("RpcCloseDoor", &G::RpcCloseDoorBody);
    engine::RegisterClientRpc("RpcSetActiveLayer3", &G::RpcSetActiveLayer3Body);
    engine::RegisterClientRpc("RpcSetActiveLayer4", &G::RpcSetActiveLayer4Body);
    return true;
}();

// Builds the setter for one door list: field "door1" fills group 0, "door7" group 6. The group is
// cleared first, so setting a field again replaces the list instead of adding to it.
template <int I>
auto DoorField() {
    return [](G& g, const std::vector<engine::Animator*>& v) {
        g.doorGroups[I].clear();
        for (engine::Animator* a : v) g.doorGroups[I].emplace_back(a);
    };
}

const auto fields = engine::ComponentFields<G>("BeginnersGuide")
                        .RefList<engine::Animator>("door1", DoorField<0>())
                        .RefList<engine::Animator>("door2", DoorField<1>())
                        .RefList<engine::Animator>("door3", DoorField<2>())
                        .RefList<engine::Animator>("door4", DoorField<3>())
                        .RefList<engine::Animator>("door5", DoorField<4>())
                        .RefList<engine::Animator>("door6", DoorField<5>())
                        .RefList<engine::Animator>("door7", DoorField<6>())
                        .Ref("layer1", &G::layer1)
                        .Ref("layer3", &G::layer3)
                        .Ref("layer4", &G::layer4)
                        .Ref("layer5", &G::layer5)
                        .Ref("chestPoint", &G::chestPoint)
                        .Ref("startTrigger", &G::startTrigger)
                        .RefList("triggers", &G::triggers)
                        .Ref("exitTrigger2", &G::exitTrigger2)
                        .RefList("revivePositions", &G::revivePositions)
                        .Ref("revivePos", &G::revivePos)
                        .Ref("npc", &G::npc)
                        .RefList("npcPositions", &G::npcPositions)
                        .Ref("panelGuideBubble", &G::panelGuideBubble)
                        .NameList("dialogues", &G::dialogues, "term");

constexpr float kSmokeHeight = 1, kBubbleHeight = 4;
// Added to each player's rate in room 2 and taken off again in room 3, so both places have to use
// the same amount: a rate of 1 becomes 101, then 1 again.
constexpr float kEnergyBoost = 100;

// An empty list gives false here but true in AllSet, so the flag lists are sized to the player
// count when their room starts.
bool AnySet(const std::vector<bool>& v) { return std::find(v.begin(), v.end(), true) != v.end(); }
bool AllSet(const std::vector<bool>& v) { return std::find(v.begin(), v.end(), false) == v.end(); }

PlayerObject* PlayerOf(const std::shared_ptr<IHBPlayer>& slot) {
    return slot ? dynamic_cast<PlayerObject*>(slot->Creature()) : nullptr;
}

}  // namespace

// --- life ------------------------------------------------------------------------------------------

void BeginnersGuide::Start() {
    auto& events = EventDispatcher::Instance();
    onBorn_ = events.AddListener(this, &G::OnCreatureBorn);
    onDead_ = events.AddListener(this, &G::OnCreatureDead);

    doors = doorGroups;
    // Locks each door but the last, which is left as the scene set it.
    for (int i = 0; i < kDoorCount - 1; ++i) SetDoor(i, true);

    if (LogicManager* logic = GameManager::GetManager<LogicManager>()) players = logic->GetPlayers();
    if (!IsNetworkGuest()) {
        // Every buff gets a reference to this same object; NextRoom moves the object instead of
        // handing out new buffs.
        engine::Ref<engine::GameObject> point = revivePos;
        for (const auto& slot : players)
            if (auto* c = dynamic_cast<CreatureObject*>(slot ? slot->Creature() : nullptr))
                c->AddBuff(std::make_shared<GuideBuffAutoRevive>(point));
    }
    if (engine::GameObject* l = layer1.get()) l->SetActive(false);
    if (engine::GameObject* l = layer3.get()) l->SetActive(false);

    // The NPC's starts are replayed on the guest by name.
    if (engine::SkeletonAnimation* s = npc.get(); s && s->state() && IsNetworkServer()) {
        engine::Ref<engine::SkeletonAnimation> skeleton = npc;
        npcStartHook_ = s->state()->start.Connect([skeleton](engine::TrackEntry& entry) {
            IClientManager* client = IClientManager::Instance();
            if (client && skeleton) client->SetAnimation(skeleton.get(), entry);
        });
    }
    // OnDestroy reads this: a guide destroyed before Start ran must not be marked as passed.
    started_ = true;
    StartRoutine(CheckFrameRateRoutine());
}

void BeginnersGuide::OnDestroy() {
    if (started_) {
        if (auto* data = GameManager::GetManager<DataManager>()) data->SetPassGuide(true);
        if (auto* level = GameManager::GetManager<ILevelManager>()) level->WaitResetGame();
    }
    onBorn_ = {};
    onDead_ = {};
    // The skeleton can outlive this component, so the hook is taken off its start signal by hand.
    if (engine::SkeletonAnimation* s = npc.get(); s && s->state() && npcStartHook_)
        s->state()->start.Disconnect(npcStartHook_);
    if (engine::GameObject* c = chest.get(); c && PoolManager::SharedInstance())
        if (auto* box = c->GetComponent<TreasureChest>()) box->PutBack();
    chest.reset();
    engine::NetworkBehaviour::OnDestroy();
}

// --- every frame (host) -------------------------------------------------------------------------------

void BeginnersGuide::Update() {
    if (!IsNetworkServer()) return;
    Opening();
    // A true goal does not mean that the room is finished: it only allows NextRoom to look at its
    // trigger in this frame. While a room runs and its goal gives false, the next trigger is
    // ignored even if it is ready.
    if (roomIsRunning && !RoomGoal()) return;
    NextRoom();
}

void BeginnersGuide::Opening() {
    if (isStart || selectAimRoutine.IsRunning()) return;
    BeginnersGuideRoomTrigger* area = startTrigger.get();
    if (!area || !area->IsReady()) return;
    ShowNpc(0, 0, true);
    Play("jump_out", false);
    Queue("idle", true);
    isStart = true;
    OpenDoor(0);
}

// Entry i of players and entry i of flags belong together. A flag is set when the button is let go
// and is never cleared here, so the players may act in different frames. The shorter list limits
// the loop, and an empty flag list records nothing.
void BeginnersGuide::MarkReleased(std::vector<bool>& flags, std::string_view action) const {
    auto& input = world().Singleton<engine::InputManager>();
    for (size_t i = 0; i < players.size() && i < flags.size(); ++i) {
        const engine::InputPlayer* p = players[i] ? input.GetPlayer(players[i]->PlayerId()) : nullptr;
        if (p && p->GetButtonUp(action)) flags[i] = true;
    }
}

// Checks the running room's goal and also carries out its end: door, line, animation,
// roomIsRunning off. False blocks NextRoom for this frame; true lets it look at the trigger, even
// where the room still runs, such as room 1 with enemies alive.
bool BeginnersGuide::RoomGoal() {
    switch (currentRoomIndex) {
        case 1:
            PruneMonsters();
            if (monsterList.empty() && !isBegin1) return true;
            if (!isBegin1) {
                ShowNpc(1, 8, true);
                Play("talking", true);
                isBegin1 = true;
            }
            if (!monsterList.empty()) return true;
            OpenDoor(1);
            ShowNpc(1, 10, true);
            Play("alarm", false);
            Queue("happy", true);
            roomIsRunning = false;
            return true;
        case 2:
            if (BeginnersGuideRoomTrigger* goal = exitTrigger2.get(); !goal || !goal->IsReady()) return true;
            OpenDoor(2);
            ShowNpc(2, 11, true);
            Play("happy", true);
            roomIsRunning = false;
            return true;
        case 3: {
            MarkReleased(isMainSkills, "MainSkill");
            if (!AllSet(isMainSkills)) return false;
            const CreatureObject* target = layer3Creature.get();
            if (!target || !target->IsAlive()) {
                ShowNpc(3, 12, true);
                Play("happy", true);
                OpenDoor(3);
                roomIsRunning = false;
                return true;
            }
            if (!hadSkillEnd) {
                hadSkillEnd = true;
                ShowNpc(3, 9, true);
                return false;
            }
            return true;
        }
        case 4:
            MarkReleased(isSwitchWeapons, "Switch");
            if (!AnySet(*isPickUpWeapons)) return false;
            if (!hadPickUpEnd) {
                hadPickUpEnd = true;
                ShowNpc(4, 5, "Switch", false);
            }
            if (!AnySet(isSwitchWeapons)) return false;
            ShowNpc(4, 13, true);
            Play("happy", true);
            for (const auto& slot : players)
                if (PlayerObject* p = PlayerOf(slot)) p->RemoveBuff<GuideBuffPickupWeapon>();
            OpenDoor(4);
            roomIsRunning = false;
            return true;
        case 6:
            MarkReleased(isOpenMaps, "Map");
            if (!AnySet(isOpenMaps)) return false;
            OpenDoor(6);
            ShowNpc(6, 7, true);
            Queue("happy", true);
            roomIsRunning = false;
            return true;
        default:
            return true;  // room 5 ends in the death handler
    }
}

void BeginnersGuide::NextRoom() {
    // Trigger i leads from room i to room i + 1: at index 0 the first trigger closes door 0, moves
    // the revive point to entry 0 and starts room 1. Past the last trigger nothing follows.
    if (currentRoomIndex >= int(triggers.size())) return;
    BeginnersGuideRoomTrigger* trigger = triggers[size_t(currentRoomIndex)].get();
    if (!trigger || !trigger->IsReady()) return;
    CloseDoor(currentRoomIndex);
    engine::GameObject* point = revivePos.get();
    engine::GameObject* next =
        size_t(currentRoomIndex) < revivePositions.size() ? revivePositions[size_t(currentRoomIndex)].get() : nullptr;
    if (point && next)
        point->transform().SetPosition(next->transform().position());
    else
        engine::Log::Error("BeginnersGuide: room {} has no revive point; the last one stays", currentRoomIndex + 1);
    // Both values are set before StartRoom, because the spawn routine it starts for room 5 ends in
    // CheckRoom5Done, which tests them.
    roomIsRunning = true;
    ++currentRoomIndex;
    StartRoom(currentRoomIndex);
}

void BeginnersGuide::StartRoom(int room) {
    switch (room) {
        case 1:
            ShowNpc(1, 1, "Attack", false);
            Play("talking", true);
            if (engine::GameObject* l = layer1.get()) l->SetActive(true);
            break;
        case 2:
            ShowNpc(2, 2, "MinorSkill", false);
            Play("talking", true);
            for (const auto& slot : players)
                if (PlayerObject* p = PlayerOf(slot))
                    p->energyHealRateMultiple = p->energyHealRateMultiple.Get() + kEnergyBoost;
            break;
        case 3: {
            ShowNpc(3, 3, "MainSkill", false);
            Play("start_your_show", true);
            Broadcast("RpcSetActiveLayer3", &G::RpcSetActiveLayer3Body);
            if (engine::GameObject* l = layer3.get()) {
                // Also switched on directly, because the search for its creature comes next and
                // must not depend on when the remote call runs.
                l->SetActive(true);
                // Kept for RoomGoal, which ends room 3 once this creature is gone or dead. If none
                // is found, the players' skill use alone ends the room.
                layer3Creature = engine::MakeRef(l->GetComponentInChildren<CreatureObject>());
            }
            if (CreatureObject* target = layer3Creature.get()) target->Init();
            for (const auto& slot : players)
                if (PlayerObject* p = PlayerOf(slot)) {
                    p->energyHealRateMultiple = p->energyHealRateMultiple.Get() - kEnergyBoost;
                    p->UpdateItemCd(1, true);
                }
            isMainSkills.assign(players.size(), false);
            break;
        }
        case 4:
            ShowNpc(4, 4, "Interaction", false);
            Play("talking", true);
            Broadcast("RpcSetActiveLayer4", &G::RpcSetActiveLayer4Body);
            // The list is shared by pointer with the pickup buffs: the buff for player i is given
            // the list and the index i, and RoomGoal reads the same list. It is refilled in place
            // so that it stays one list.
            isPickUpWeapons->assign(players.size(), false);
            isSwitchWeapons.assign(players.size(), false);
            for (size_t i = 0; i < players.size(); ++i) {
                PlayerObject* p = PlayerOf(players[i]);
                if (!p) continue;
                // A player who already carries two weapons has nothing to pick up and counts as
                // done at once.
                if (p->weaponList.size() > 1)
                    (*isPickUpWeapons)[i] = true;
                else
                    p->AddBuff(std::make_shared<GuideBuffPickupWeapon>(isPickUpWeapons, int(i)));
            }
            break;
        case 5:
            ShowNpc(5, 6, true);
            Play("talking", true);
            StartRoutine(SpawnLayer5());
            break;
        case 6:
            isOpenMaps.assign(players.size(), false);
            ShowNpc(6, 15, "Map", false);
            Play("talking", true);
            break;
        default:
            break;
    }
}

// Room 5 counts as cleared only once its spawn has brought every enemy: a
// quick kill of the first arrival would otherwise end it early, and a layer
// that brings none would keep it running for good.
engine::Routine BeginnersGuide::SpawnLayer5() {
    isLayer5Spawning = true;
    if (EnemySpawnLayer* layer = layer5.get())
        co_await layer->StartSpawn(false, true);
    else
        engine::Log::Error("BeginnersGuide: room 5 has no spawn layer");
    co_await engine::NextFrame();  // the last enemy is out
    isLayer5Spawning = false;
    // Deaths during the spawn did not end the room. If every enemy has fallen by now, no further
    // death would come to trigger the check, so it is made here.
    CheckRoom5Done();
}

// --- creatures (every peer) --------------------------------------------------------------------------------

void BeginnersGuide::OnCreatureBorn(const CreatureBornEvent& e) {
    if (!e.creature || e.creature->GetFaction() == Faction::Player) return;
    PruneMonsters();
    for (const auto& m : monsterList)
        if (m.get() == e.creature) return;
    monsterList.push_back(engine::MakeRef(e.creature));
}

void BeginnersGuide::OnCreatureDead(const CreatureDeadEvent& e) {
    if (!e.creature || e.creature->GetFaction() == Faction::Player) return;
    // Drops expired references along with the reported creature, so the list can be empty right
    // after the last death.
    std::erase_if(monsterList, [&](const engine::Ref<ICreature>& m) { return !m || m.get() == e.creature; });
    CheckRoom5Done();
}

void BeginnersGuide::PruneMonsters() {
    std::erase_if(monsterList, [](const engine::Ref<ICreature>& m) { return !m; });
}

void BeginnersGuide::CheckRoom5Done() {
    // Reached after each tracked death, on any peer, and at the end of the spawn. roomIsRunning
    // makes the end happen once, as Room5Done clears it.
    if (currentRoomIndex != 5 || !roomIsRunning || isLayer5Spawning || !IsNetworkServer()) return;
    PruneMonsters();
    if (monsterList.empty()) Room5Done();
}

void BeginnersGuide::Room5Done() {
    ShowNpc(5, 14, true);
    Play("start_your_show", false);
    Queue("hide", false);
    Queue("hide_ing", false);
    OpenDoor(5);
    CloseDoor(6);
    roomIsRunning = false;
    PoolManager* pool = PoolManager::SharedInstance();
    if (pool) pool->GetEntity(GlobalConstant::KeyAreaClear);
    auto* loot = GameManager::GetManager<LootManager>();
    if (!loot) return;
    chest = engine::MakeRef(loot->GenerateChest(ChestType::Guide, 0, 0, 0, 0));
    engine::GameObject* point = chestPoint.get();
    loot->ShowChest(chest.get(), point ? std::optional<engine::Vector3>(point->transform().position()) : std::nullopt);
}

// --- doors --------------------------------------------------------------------------------------------------

void BeginnersGuide::SetDoor(int doorIndex, bool locked) {
    if (doorIndex < 0 || doorIndex >= kDoorCount) {
        engine::Log::Error("BeginnersGuide: there is no door {}", doorIndex);
        return;
    }
    for (const auto& a : doors[size_t(doorIndex)]) {
        engine::Animator* animator = a.get();
        if (!animator) continue;
        animator->SetBool("IsLock", locked);
        if (auto* collider = animator->GetComponent<engine::Collider2D>()) collider->SetEnabled(locked);
    }
}

// Judged by the colliders and not by the animator's flag: one enabled collider makes the door
// closed. A door with no animators or no colliders counts as open, an index out of range as not
// open.
bool BeginnersGuide::IsDoorOpen(int doorIndex) const {
    if (doorIndex < 0 || doorIndex >= kDoorCount) return false;
    for (const auto& a : doors[size_t(doorIndex)])
        if (const engine::Animator* animator = a.get())
            if (auto* collider = animator->GetComponent<engine::Collider2D>(); collider && collider->enabled())
                return false;
    return true;
}

// The server changes its own door directly, which is why the remote bodies skip the server.
// Without a spawned identity no call is sent and just the local door changes.
void BeginnersGuide::OpenDoor(int doorIndex) {
    if (IsNetworkServer() && netIdentity() && netIdentity()->isSpawned()) SendRpc("RpcOpenDoor", doorIndex);
    SetDoor(doorIndex, false);
}

void BeginnersGuide::CloseDoor(int doorIndex) {
    if (IsNetworkServer() && netIdentity() && netIdentity()->isSpawned()) SendRpc("RpcCloseDoor", doorIndex);
    SetDoor(doorIndex, true);
}

void BeginnersGuide::RpcOpenDoorBody(int doorIndex) {
    if (!IsNetworkServer()) SetDoor(doorIndex, false);
}

void BeginnersGuide::RpcCloseDoorBody(int doorIndex) {
    if (!IsNetworkServer()) SetDoor(doorIndex, true);
}

// --- lines ----------------------------------------------------------------------------------------------------

template <class... A>
void BeginnersGuide::Broadcast(const char* name, void (BeginnersGuide::*body)(A...), const std::decay_t<A>&... args) {
    // A spawned server object sends the call and does not run the body itself, so it counts on the
    // call reaching the host as well. In other cases the body runs here directly with the same
    // arguments; on a guest that would change just that peer.
    const engine::NetworkIdentity* id = netIdentity();
    if (id && id->isServer() && id->isSpawned())
        SendRpc(name, args...);
    else
        (this->*body)(args...);
}

void BeginnersGuide::ShowNpc(int npcId, int dialogue, bool isEnd) {
    Broadcast("RpcShowNpc", &G::RpcShowNpcBody, npcId, dialogue, isEnd);
}

// Sends the action's name and not its icons, so each peer looks up the glyphs for itself.
void BeginnersGuide::ShowNpc(int npcId, int dialogue, const std::string& actionName, bool isEnd) {
    Broadcast("RpcShowNpc2", &G::RpcShowNpc2Body, npcId, dialogue, actionName, isEnd);
}

// The line numbers used in this code run from 0 to 16, so the scene needs 17 terms. For a number
// out of range, null makes the remote bodies skip the whole step, and the NPC does not move
// either.
const std::string* BeginnersGuide::Dialogue(int dialogue) const {
    if (dialogue >= 0 && size_t(dialogue) < dialogues.size()) return &dialogues[size_t(dialogue)];
    engine::Log::Error("BeginnersGuide: there is no line {} ({} in the scene); skipped", dialogue, dialogues.size());
    return nullptr;
}

// The local part of both remote bodies. The NPC spots are numbered like the rooms, with 0 for the
// start. A missing spot does not stop the rest: smoke and bubble are still placed, at the NPC's
// present position or, without an NPC, at this object's.
void BeginnersGuide::ShowNpc(int npcId) {
    if (npcId < 0 || size_t(npcId) >= npcPositions.size() || !npcPositions[size_t(npcId)]) {
        engine::Log::Error("BeginnersGuide: there is no NPC spot {}; the NPC stays where it is", npcId);
    } else if (engine::SkeletonAnimation* s = npc.get()) {
        s->transform().SetPosition(npcPositions[size_t(npcId)]->transform().position());
    }
    const engine::Vector3 at = npc ? npc->transform().position() : transform().position();
    if (PoolManager* pool = PoolManager::SharedInstance())
        if (engine::GameObject* smoke = pool->GetEntity(GlobalConstant::KeyFXSmokeS))
            smoke->transform().SetPosition(at + engine::Vector3{0, kSmokeHeight, 0});
    if (PanelChatByBeginnersGuide* bubble = panelGuideBubble.get())
        bubble->transform().SetPosition(at + engine::Vector3{0, kBubbleHeight, 0});
}

void BeginnersGuide::RpcShowNpcBody(int npcId, int dialogue, bool isEnd) {
    const std::string* term = Dialogue(dialogue);
    if (!term) return;
    ShowNpc(npcId);
    if (PanelChatByBeginnersGuide* bubble = panelGuideBubble.get()) bubble->ShowPanel(*term, isEnd);
}

void BeginnersGuide::RpcShowNpc2Body(int npcId, int dialogue, std::string actionName, bool isEnd) {
    const std::string* term = Dialogue(dialogue);
    if (!term) return;
    ShowNpc(npcId);
    const std::array<IconInfo, 2> icons = GetIconsByAction(actionName);
    if (PanelChatByBeginnersGuide* bubble = panelGuideBubble.get())
        bubble->ShowPanel(*term, icons[0], icons[1].Found() ? &icons[1] : nullptr, isEnd);
}

std::array<IconInfo, 2> BeginnersGuide::GetIconsByAction(const std::string& actionName) const {
    std::array<IconInfo, 2> icons;
    const InputActionIcon& glyphs = InputActionIcon::Instance();
    icons[0] = glyphs.GetIconByAction(actionName, 0);
    const INetworkManager* net = INetworkManager::Instance();
    int n = 1;
    // A second icon is needed when two players share one machine: a single-player session with two
    // players gives n = 2 and also asks for player 1's glyph. In other sessions n stays 1.
    if (net && net->IsSinglePlayer())
        if (LogicManager* logic = GameManager::GetManager<LogicManager>()) n = int(logic->GetPlayers().size());
    if (n != 1) icons[1] = glyphs.GetIconByAction(actionName, 1);
    const PlatformManager* platform = GameManager::GetManager<PlatformManager>();
    const engine::InputPlayer* first = world().Singleton<engine::InputManager>().GetPlayer(0);
    const bool split = platform && platform->IsJoyLeftOrRight(first);
    for (int i = 0; i < n && i < 2; ++i)
        if (split && actionName == "Attack") icons[size_t(i)].IsSwitchJoyAndAttack = true;
    return icons;
}

void BeginnersGuide::RpcSetActiveLayer3Body() {
    if (engine::GameObject* l = layer3.get()) l->SetActive(true);
}

void BeginnersGuide::RpcSetActiveLayer4Body() {
    if (engine::GameObject* l = layer4.get()) l->SetActive(true);
}

// --- the NPC's animations (host) -----------------------------------------------------------------------------

void BeginnersGuide::Play(const std::string& name, bool loop) {
    SkeletonAnimationHelper::PlayAnimation(npc.get(), 0, name, loop, false, true);
}

void BeginnersGuide::Queue(const std::string& name, bool loop) {
    SkeletonAnimationHelper::AddAnimation(npc.get(), 0, name, loop, 0);
}

// --- settings ------------------------------------------------------------------------------------------------------

void BeginnersGuide::SetAimStyle(bool isAutoAim) { SettingManager::SetAimStyle_Mobile(isAutoAim); }

engine::Routine BeginnersGuide::CheckFrameRateRoutine() {
    co_await engine::NextFrame();
    float timer = 0;
    int count = 0;
    while (timer < kFrameRateProbeTime) {
        // Unscaled time, so slow motion or a pause does not distort the average.
        timer += engine::Time::unscaledDeltaTime();
        ++count;
        co_await engine::NextFrame();
    }
    // The mean frame time decides, so one long frame among many weighs little: 60 frames in 3 s,
    // for example, give 0.05 s per frame.
    if (timer / float(count) <= kSlowFrameTime) co_return;
    if (!SettingManager::GetResolution_Moblie() && !SettingManager::GetFrameRate_Moblie()) co_return;
    if (auto* ui = GameManager::GetManager<UIManager>())
        ui->OpenPopupWindow(
            "menu_label_isSetLowQuality", "menu_label_guideAimStyle_tip",
            [] {
                SettingManager::SetResolution_Mobile(false);
                SettingManager::SetFrameRate_Moblie(false);
            },
            0);
}

engine::Routine BeginnersGuide::AimStyleSelectRoutine() {
    ShowNpc(0, 16, false);
    Play("jump_out", false);
    Queue("idle", true);
    co_await engine::WaitForSeconds(1.5f);
    // Auto aim is switched off before the window opens, so it stays off unless the window's
    // callback turns it on.
    SetAimStyle(false);
    if (auto* ui = GameManager::GetManager<UIManager>())
        ui->OpenPopupWindow(
            "menu_label_guideAimStyle", "menu_label_guideAimStyle_tip",
            [] { SettingManager::SetAimStyle_Mobile(true); }, 0);
    co_await engine::WaitForSeconds(0.1f);
    ShowNpc(currentRoomIndex, 0, true);
    isStart = true;
    OpenDoor(0);
}

}  // namespace game
