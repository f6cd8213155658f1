/*
 * Runs the hub as a chain of short routines and event handlers. Opening prepares the host and then
 * starts the intro, the walk of a restarted run, or neither. The selection events each stop the
 * routines still waiting before they play the next sequence, so a late step of an abandoned turn
 * cannot open a window. Once characters are chosen the players are created, and PlayerExitTent
 * hands the walk to the cut-scene manager, outside this component's own routines. The NPC display
 * is worked out afresh from the player slots after each change.
 */
#include "frame/services/BasementScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/animator/Animator.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/l10n/Localization.h"
#include "engine/sequence/Messages.h"
#include "engine/sequence/SequencePlayer.h"
#include "engine/tween/Tween.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/camera/CameraController.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/CombatInterfaces.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/INPCCharacter.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IRoomExit.h"
#include "frame/ports/IUIManager.h"
#include "frame/services/AchievementManager.h"
#include "frame/services/CutsceneManager.h"
#include "frame/services/SceneTransition.h"

namespace game {
namespace {

// Kept as a singleton of the world and not in the component, so a flag can be set while no hub
// exists and be read by the next one.
struct Flags {
    bool willShowIntro = false;
    bool isRestart = false;
};

// Null when no world is current; the getters then answer false and the setters do nothing.
Flags* WorldFlags() {
    engine::World* w = engine::World::Current();
    return w ? &w->Singleton<Flags>() : nullptr;
}

const auto fields = engine::ComponentFields<BasementScene>("BasementScene")
    .Ref("intro", &BasementScene::intro)
    .Ref("holding", &BasementScene::holding)
    .Ref("turnTo", &BasementScene::turnTo)
    .Ref("turnBack", &BasementScene::turnBack)
    .Ref("selection", &BasementScene::selection)
    .Ref("tent", &BasementScene::tent)
    .Ref("bgm", &BasementScene::bgm)
    .RefList("npcs", &BasementScene::npcs)
    .Ref("logoEN", &BasementScene::logoEN)
    .Ref("logoCN", &BasementScene::logoCN)
    .Ref("guideRoomExit", &BasementScene::guideRoomExit)
    .RefList("hideInMultiPlayer", &BasementScene::hideInMultiPlayer);

// The sequences know these three handlers by their strings, so a string must change together with
// the sequences that send it.
const engine::MessageRegistration<BasementScene> logoHide("LogoHide", &BasementScene::LogoHide);
const engine::MessageRegistration<BasementScene> logoDrop("LogoDrop", &BasementScene::LogoDrop);
const engine::MessageRegistration<BasementScene> homeMenu("ShowHomeMenu", &BasementScene::ShowHomeMenu);

void StopAndPlay(engine::SequencePlayer* p) {
    if (!p) return;
    p->Stop();
    p->Play();
}

// A sequence that is not set counts as zero seconds long, so the step waiting for it goes on
// almost at once.
float DurationOf(const engine::SequencePlayer* p) { return p ? static_cast<float>(p->duration()) : 0.f; }

void OpenWindow(std::string_view key) {
    if (auto* ui = GameManager::GetManager<IUIManager>()) ui->OpenUIWindow(std::string(key));
}

// Shown or hidden on every peer; without a session only here.
void SetActiveEverywhere(engine::GameObject* go, bool active) {
    if (!go) return;
    if (IClientManager* client = IClientManager::Instance()) client->RpcSetActive(go, active);
    else go->SetActive(active);
}

// Null for an empty reference as well as for an object without the component, so loops over npcs
// need no check of their own.
INPCCharacter* NpcOf(const engine::Ref<engine::GameObject>& go) {
    return go ? go->GetComponent<INPCCharacter>() : nullptr;
}

}  // namespace

bool BasementScene::WillShowIntro() { return WorldFlags() && WorldFlags()->willShowIntro; }
void BasementScene::SetWillShowIntro(bool value) {
    if (Flags* f = WorldFlags()) f->willShowIntro = value;
}
bool BasementScene::IsRestart() { return WorldFlags() && WorldFlags()->isRestart; }
void BasementScene::SetIsRestart(bool value) {
    if (Flags* f = WorldFlags()) f->isRestart = value;
}

void BasementScene::Awake() {
    auto& events = EventDispatcher::Instance();
    onStart_ = events.AddListener(this, &BasementScene::OnPlayerStartFinish);
    onFinish_ = events.AddListener(this, &BasementScene::OnPlayerSelectionFinish);
    onCancel_ = events.AddListener(this, &BasementScene::OnPlayerSelectionCancel);

    // The English logo serves every language other than Chinese.
    const bool chinese = world().Singleton<engine::Localization>().currentLanguage() == "Chinese";
    if (logoCN) logoCN->SetActive(chinese);
    if (logoEN) logoEN->SetActive(!chinese);
    engine::GameObject* shown = chinese ? logoCN.get() : logoEN.get();
    // Stays empty when the chosen logo is missing or has no animator; LogoHide and LogoDrop then
    // do nothing.
    logoAnimator = engine::MakeRef(shown ? shown->GetComponent<engine::Animator>() : nullptr);

    if (auto* achievements = GameManager::GetManager<AchievementManager>()) achievements->ReadAchievementFromPlatform();
    if (PoolManager* pool = PoolManager::SharedInstance()) pool->Reset();
}

void BasementScene::Start() { StartRoutine(Opening()); }

engine::Routine BasementScene::Opening() {
    INetworkManager* net = INetworkManager::Instance();
    // A session that was asked for is kept: only an intro opening outside such a session stops the
    // host and starts it anew.
    if (WillShowIntro() && net && !net->IsRequestedSession()) {
        if (SceneTransition* fade = SceneTransition::Instance()) fade->ClearFading();
        if (CameraController* cam = CameraController::Main(); cam && cam->targetGroup)
            cam->targetGroup->transform().SetPosition({999, 999, 0});
        net->StopSession();
        // Waits for the old client manager to go first. Otherwise the wait after the new start
        // could be met by the old one, and the opening would go on in a session about to end.
        co_await engine::WaitUntil([] { return IClientManager::Instance() == nullptr; });
        // A failed start ends the opening: no intro follows and the NPCs are not connected.
        if (!net->StartLocalHost(1)) co_return;
        co_await engine::WaitUntil([] { return IClientManager::Instance() != nullptr; });
    }
    if (!IsNetworkServer()) co_return;  // a guest: the host runs the hub
    co_await engine::WaitUntil([] { return IsClientsReady(); });

    // Must come before the branch below, which clears the intro flag; read later, it would show
    // this object during the intro too.
    if (!WillShowIntro() && bgm) bgm->SetActive(true);
    if (IsRestart()) {
        SetIsRestart(false);
        if (auto* logic = GameManager::GetManager<LogicManager>()) logic->PrepairGame();
        // This stops the component's routines, and Opening is one of them, so nothing after this
        // branch may wait again.
        PlayerExitTent();
    } else if (WillShowIntro()) {
        SetWillShowIntro(false);
        if (intro) intro->Play();
        introWait_ = StartRoutine(WaitIntroTimelineFinish());
    }

    // The handlers hold the hub by Ref, so an NPC that outlives it calls into nothing. Guests
    // returned above, so the handlers are connected on the server only.
    engine::Ref<BasementScene> self(this);
    for (const auto& go : npcs)
        if (INPCCharacter* npc = NpcOf(go))
            npc->OnChangeCharacter.Connect([self](INPCCharacter* n, IPlayerObject* target) {
                if (self) self->ChangeCharacter(n, target);
            });
    UpdateCharacterDisplay();
}

// The waiting routine is itself the state: it lasts as long as the intro, and stopping it also
// ends the time in which a press skips.
bool BasementScene::IsIntroPlaying() const { return introWait_.IsRunning(); }

void BasementScene::Update() {
    if (IsIntroPlaying() && world().Singleton<engine::InputManager>().GetAnyButtonDown()) SkipIntro();
}

void BasementScene::SkipIntro() {
    if (!IsIntroPlaying()) return;
    // Stopped before the jump, so that the routine cannot start the idle hold a second time and
    // IsIntroPlaying is already false for whatever the jump sets off.
    introWait_.Stop();
    if (intro) intro->SkipToEnd();
    if (holding) holding->Play();
}

engine::Routine BasementScene::WaitIntroTimelineFinish() {
    co_await engine::WaitForSeconds(DurationOf(intro.get()));
    if (holding) holding->Play();
}

void BasementScene::OnPlayerStartFinish(const PlayerSelectionStartEvent&) {
    // Drops a pending end of the intro or of a turn back, which would otherwise start the idle
    // hold or open the title menu during this turn.
    StopAllRoutines();
    if (holding) holding->Stop();
    StopAndPlay(turnTo.get());
    StartRoutine(WaitTurnTimelineFinish());
}

// The window opens only after the full turn. A cancel before that stops this routine, and the
// window never appears.
engine::Routine BasementScene::WaitTurnTimelineFinish() {
    co_await engine::WaitForSeconds(DurationOf(turnTo.get()));
    StopAndPlay(selection.get());
    OpenWindow(GlobalConstant::KeyUIPlayerSelect);
}

void BasementScene::OnPlayerSelectionCancel(const PlayerSelectionCancelEvent&) {
    StopAllRoutines();
    if (selection) selection->Stop();
    StopAndPlay(turnBack.get());
    StartRoutine(WaitForTurnBackFinish());
}

// The menu opens during the turn, the idle hold follows at its end: with a turn of 2 seconds, the
// menu comes after 0.5 and the hold 1.5 later.
engine::Routine BasementScene::WaitForTurnBackFinish() {
    co_await engine::WaitForSeconds(0.5f);
    OpenWindow(GlobalConstant::KeyUIHomeMenu);
    co_await engine::WaitForSeconds(DurationOf(turnBack.get()) - 0.5f);
    StopAndPlay(holding.get());
}

void BasementScene::OnPlayerSelectionFinish(const PlayerSelectionFinishEvent& e) {
    auto* logic = GameManager::GetManager<LogicManager>();
    if (!logic) return;
    // The place in the list becomes the player's number, so the first choice is player 0. All are
    // created before the run is prepared.
    for (size_t i = 0; i < e.chosenCharacters.size(); ++i)
        logic->CreatePlayer(static_cast<int>(i), e.chosenCharacters[i], kNoConnection, std::nullopt);
    logic->PrepairGame();
    const auto* data = GameManager::GetManager<DataManager>();
    // Two or more players go straight out even if the guide was never passed. A lone player does
    // so only with it passed; a missing data manager counts as not passed.
    if ((data && data->PassGuide()) || logic->GetPlayers().size() > 1) PlayerExitTent();
    else EventDispatcher::Instance().Raise(ExitRoomEvent(RoomExitLocation::Left));
}

void BasementScene::PlayerExitTent() {
    auto* logic = GameManager::GetManager<LogicManager>();
    if (logic && logic->GetPlayers().size() > 1) {
        if (IRoomExit* exit = guideRoomExit ? guideRoomExit->GetComponent<IRoomExit>() : nullptr) exit->Lockdown();
        for (const auto& go : hideInMultiPlayer) SetActiveEverywhere(go.get(), false);
    }
    // Done before the walk, so the NPCs of the chosen characters are gone when the players come
    // out.
    UpdateCharacterDisplay();
    StopAllRoutines();
    for (engine::SequencePlayer* p : {intro.get(), holding.get(), turnTo.get(), turnBack.get(), selection.get()})
        if (p) p->Stop();
    // Without a tent the players come out at the hub object's own position.
    const engine::Vector3 start = tent ? tent->transform().position() : transform().position();
    if (CutsceneManager* cutscenes = CutsceneManager::Instance()) cutscenes->AddTask(GuidePlayerExitTent(start));
}

engine::Routine BasementScene::GuidePlayerExitTent(engine::Vector3 start) {
    auto* logic = GameManager::GetManager<LogicManager>();
    // A copy of the list, sharing ownership of the slots: they stay valid through the waits below
    // even if the player list changes meanwhile.
    const std::vector<std::shared_ptr<IHBPlayer>> slots =
        logic ? logic->GetPlayers() : std::vector<std::shared_ptr<IHBPlayer>>{};
    for (size_t i = 0; i < slots.size(); ++i) {
        const auto& slot = slots[i];
        engine::GameObject* go = slot ? GameObjectOf(slot->Creature()) : nullptr;
        if (!go) continue;
        const float angle = engine::World::Current()->random().Range(0.f, 360.f) * 3.14159265f / 180.f;
        // Each player walks to a point of its own, side by side, so that two
        // never end up standing in one another.
        const float side = kExitTentSpacing * (static_cast<float>(i) - 0.5f * static_cast<float>(slots.size() - 1));
        // With three slots the sides are -1.2, 0 and 1.2. The random part is a point on a circle
        // of radius 0.3, so neighbours still end at least 0.6 apart. A slot without a creature is
        // skipped but keeps its place in the row.
        const engine::Vector3 target =
            start + engine::Vector3{side + 0.3f * std::cos(angle), -2 + 0.3f * std::sin(angle), 0};
        go->transform().SetPosition(start);
        // The clients get the same start, target and time as the local tween on the next line, so
        // the walk looks alike on each peer.
        if (IClientManager* client = IClientManager::Instance()) client->RpcDOMove(go, start, target, kExitTentTime);
        engine::Tweens::Move(go->transform(), target, kExitTentTime);
        co_await engine::NextFrame();
        IPlayerObject* creature = slot->Creature();  // it may have gone meanwhile
        if (!creature) continue;
        if (auto* control = dynamic_cast<IPlayerControl*>(creature)) control->CommandAim({1, 0}, true);
        creature->PlayAnimation(0, "run", true, false, false);
    }
    // The players set off a frame apart, and this wait begins after the last one, so it covers the
    // whole walk of each. The event is raised even when nobody had a creature to walk.
    co_await engine::WaitForSeconds(kExitTentTime);
    EventDispatcher::Instance().Raise(ExitTentEvent{});
}

void BasementScene::UpdateCharacterDisplay() {
    // Shows all first and then hides those in play. Hiding alone would leave the NPC of a
    // character that was just given up hidden for good.
    for (const auto& go : npcs) SetActiveEverywhere(go.get(), true);
    auto* logic = GameManager::GetManager<LogicManager>();
    if (!logic) return;
    for (const auto& slot : logic->GetPlayers())
        for (const auto& go : npcs)
            if (INPCCharacter* npc = NpcOf(go); npc && slot && npc->NpcCharacter() == slot->GetCharacter())
                SetActiveEverywhere(go.get(), false);
}

// All checks on the slot and the NPC come before the replacement, so a refused request leaves the
// players untouched.
void BasementScene::ChangeCharacter(INPCCharacter* npc, IPlayerObject* target) {
    auto* logic = GameManager::GetManager<LogicManager>();
    if (!logic) return;
    const IHBPlayer* oldSlot = nullptr;
    for (const auto& slot : logic->GetPlayers())
        if (slot && target && slot->Creature() == target) {
            oldSlot = slot.get();
            break;
        }
    if (!oldSlot) {
        engine::Log::Warning("Hub: a character change for a creature in no player slot is ignored");
        return;
    }
    const bool listed = npc && std::any_of(npcs.begin(), npcs.end(), [npc](const auto& go) { return NpcOf(go) == npc; });
    if (!listed) {
        engine::Log::Warning("Hub: a character change from an NPC the hub does not list is ignored");
        return;
    }
    const Character character = npc->NpcCharacter();
    engine::GameObject* oldGO = GameObjectOf(target);
    // Position and facing are read now, because the old creature may no longer exist once
    // ReplacePlayer returns. The bare oldSlot pointer is not used after that call either.
    const engine::Vector3 position = oldGO ? oldGO->transform().position() : engine::Vector3{};
    const engine::Vector2 facing = target->FaceDirection();
    engine::GameObject* fresh = logic->ReplacePlayer(*oldSlot, character, position);
    IPlayerObject* player = fresh ? fresh->GetComponent<IPlayerObject>() : nullptr;
    if (!player) {
        engine::Log::Warning("Hub: the change to {} made no player", EnumToString(character));
        return;
    }
    fresh->transform().SetPosition(position);
    player->AimAlong(facing);
    // Brings back the NPC of the character given up, unless another player has it, and hides the
    // one just taken.
    UpdateCharacterDisplay();
}

void BasementScene::LogoHide() {
    if (logoAnimator) logoAnimator->SetTrigger("Hide");
}

void BasementScene::LogoDrop() {
    if (logoAnimator) logoAnimator->SetTrigger("Drop");
}

void BasementScene::ShowHomeMenu() { OpenWindow(GlobalConstant::KeyUIHomeMenu); }

}  // namespace game
