/*
 * Holds a creature until its controller has signalled enough presses or its source is gone. The
 * base cast connects to the controller's press signal and blocks it, and OnRemoveInside undoes
 * both. The berry and trap kinds add their own effect only after the base cast has succeeded, and
 * release their sources on removal. The endings coded here go through RemoveSelf, so the clean-up
 * stays in the removal hook.
 */
#include "creatures/BuffQTE.h"

#include <algorithm>

#include "creatures/BuffCreater.h"
#include "creatures/CreatureObject.h"
#include "engine/core/Time.h"
#include "frame/ports/IPlayerObject.h"

namespace game {

namespace {
// Only the plain form is built from text; the two forms need their source.
const BuffConstructor<BuffQTE, float> regQTE("BuffQTE");

constexpr const char* kIcon = "IconQTE";
// Locking and unlocking movement must use the same key, or the holder would stay unable to move.
constexpr const char* kBindingKey = "BindingTrap";

// The removal hooks may run inside this call, so callers do nothing more with the buff afterwards.
void RemoveSelf(Buff& buff) {
    if (CreatureObject* holder = buff.target.get()) holder->RemoveBuff(&buff);
}

template <class T>
engine::Ref<T> RefTo(T* p) {
    return p ? engine::MakeRef(p) : engine::Ref<T>();
}
}  // namespace

// --- caught --------------------------------------------------------------------------------------

BuffQTE::BuffQTE(float presses) : blockTime(int(presses)) { isUnique = true; }

// The press callback captures this and must not outlive the buff, even when it is destroyed
// without a removal.
BuffQTE::~BuffQTE() { Unsubscribe(); }

bool BuffQTE::OnCast(CreatureObject& creature) {
    ICreatureController* controller = creature.playerController.get();
    engine::Signal<>* presses = controller ? controller->OnBlockActionSignal() : nullptr;
    if (!presses) return false;  // nothing to struggle with: not caught
    if (!Buff::OnCast(creature)) return false;
    // Remembered apart from the creature, so the removal unblocks the controller that was blocked
    // even if the creature has another by then.
    playerController = engine::MakeRef(controller);
    if (auto* player = dynamic_cast<IPlayerObject*>(&creature)) player->InTrouble();
    pressHook_ = presses->Connect([this] { BlockControl(); });
    controller->RpcBlock();
    creature.AddFX(kIcon);
    return true;
}

void BuffQTE::BlockControl() {
    // The constructor cuts the count to a whole number, so 3.9 means 3 presses: the count goes 2,
    // 1, 0 and the third removes the buff.
    if (--blockTime == 0) RemoveSelf(*this);
}

void BuffQTE::Unsubscribe() {
    // Zero means not connected. The destructor's call after a normal removal therefore does
    // nothing.
    if (!pressHook_) return;
    if (ICreatureController* controller = playerController.get())
        if (engine::Signal<>* presses = controller->OnBlockActionSignal()) presses->Disconnect(pressHook_);
    pressHook_ = 0;
}

void BuffQTE::OnRemoveInside() {
    HideFX();
    CreatureObject* holder = target.get();
    if (auto* player = dynamic_cast<IPlayerObject*>(holder)) player->OutTrouble();
    Unsubscribe();
    if (ICreatureController* controller = playerController.get()) controller->RpcUnBlock();
    if (holder) holder->RemoveFX(kIcon);
}

void BuffQTE::BeforeKilled() { RemoveSelf(*this); }

// --- caught by blueberries --------------------------------------------------------------------------------

BuffBerrySnap::BuffBerrySnap(IBlueberry* source, float speedChange, float presses)
    : BuffQTE(presses), changePercent(speedChange) {
    if (source) snapBerryList.push_back(engine::MakeRef(source));
}

bool BuffBerrySnap::OnCast(CreatureObject& creature) {
    if (!BuffQTE::OnCast(creature)) return false;
    // The returned value replaces the requested one, because the removal subtracts this field and
    // has to take back the same amount.
    changePercent = creature.ChangeMoveSpeed(changePercent);
    return true;
}

void BuffBerrySnap::Merge(Buff& sameBuff) {
    durationTimer = 0;
    // The cast is unchecked: Merge requires that sameBuff is a BuffBerrySnap.
    auto& offered = static_cast<BuffBerrySnap&>(sameBuff);
    // The offered berries join the held ones, so the creature stays caught while one of them
    // lives, and the removal drops them all. The presses already made still count.
    snapBerryList.insert(snapBerryList.end(), offered.snapBerryList.begin(), offered.snapBerryList.end());
}

void BuffBerrySnap::Update(float time) {
    BuffQTE::Update(time);
    if (!target) return;
    // An empty list counts as none alive, so a buff built with a null source ends at its first
    // Update.
    const bool anyAlive = std::any_of(snapBerryList.begin(), snapBerryList.end(), [](const engine::Ref<IBlueberry>& b) {
        const IBlueberry* berry = b.get();
        return berry && berry->IsBerryAlive();
    });
    if (!anyAlive) RemoveSelf(*this);
}

void BuffBerrySnap::OnRemoveInside() {
    CreatureObject* holder = target.get();
    BuffQTE::OnRemoveInside();
    for (const engine::Ref<IBlueberry>& b : snapBerryList)
        if (IBlueberry* berry = b.get()) berry->Drop();
    if (holder) holder->ChangeMoveSpeed(-changePercent);
}

// --- caught by a binding trap ------------------------------------------------------------------------------

BuffBindingTrap::BuffBindingTrap(IBindingTrap* trap, float presses) : BuffQTE(presses), source(RefTo(trap)) {}

bool BuffBindingTrap::OnCast(CreatureObject& creature) {
    if (!BuffQTE::OnCast(creature)) return false;
    if (IBindingTrap* trap = source.get()) trap->Trap();
    creature.Idle();
    creature.SetCanNotMove(kBindingKey);
    return true;
}

// A second trap changes nothing: the press count and the timer run on, and the first trap stays
// the source.
void BuffBindingTrap::Merge(Buff&) {}

void BuffBindingTrap::Update(float time) {
    BuffQTE::Update(time);
    CreatureObject* holder = target.get();
    if (!holder) return;
    IBindingTrap* trap = source.get();
    if (!trap || !trap->IsTrapActive()) {
        RemoveSelf(*this);
        return;
    }
    engine::Transform& t = holder->transform();
    // Each frame covers time / 0.1 of the remaining way. At 0.02 s a gap of 1 shrinks to 0.8 and
    // then 0.64; a frame of 0.1 s closes it entirely.
    t.Translate((trap->BindingPos() - t.position()) / 0.1f * time);
}

void BuffBindingTrap::OnRemoveInside() {
    CreatureObject* holder = target.get();
    BuffQTE::OnRemoveInside();
    if (holder) holder->SetCanMove(kBindingKey);
    // Runs whichever way the buff ends, a successful struggle included, provided the trap still
    // exists.
    if (IBindingTrap* trap = source.get()) trap->Dead();
}

}  // namespace game
