/*
 * Carries a weapon through press, hold and release. The weapon's attackTime picks the path: Attack
 * strikes at once for begin, on an animation event for delay, and starts a charge for end and
 * endDelay that AttackEnd settles. Blows go through WeaponAttack, while keys in doingAction turn
 * away further Attack and Reload calls until the running action releases them. Take has to run for
 * a weapon first, because the handlers it connects start the idle and, on a reset, break off the
 * reload and the charge.
 */
#include "player/HumanoidAttacker.h"

#include <algorithm>
#include <limits>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "frame/GameManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/IUIManager.h"
#include "player/HumanoidObject.h"
#include "weapons/Weapon.h"

namespace game {
namespace {

constexpr int kWeaponTrack = 1;
constexpr int kShakeTrack = 3;

IClientManager* Client() { return IClientManager::Instance(); }
IUIManager* UI() { return GameManager::GetManager<IUIManager>(); }

// Callers set the entry's time scale, and its track time where that matters, before this call, so
// the entry handed to the client manager is already in its new state.
void Mirror(HumanoidObject& c, const engine::TrackEntry& e) {
    if (IClientManager* cm = Client())
        if (auto* sk = c.skeleton.get()) cm->SetAnimation(sk, e);
}

// A unit direction with a ratio of 0.5 and a recoil of 2 gives a force of length 10. A zero
// direction, ratio or recoil sends nothing.
void Push(HumanoidObject& c, engine::Vector2 dir, float recoil) {
    const engine::Vector2 f = dir * (c.RecoilRatio() * recoil * 10);
    if (f.sqrMagnitude() == 0) return;
    if (IClientManager* cm = Client()) cm->AddForce(&c, {f.x, f.y, 0});
}

void EmptyWeaponTrack(HumanoidObject& c) {
    if (auto* sk = c.skeleton.get())
        if (auto* st = sk->state()) st->SetEmptyAnimation(kWeaponTrack, 0);
}

}  // namespace

HumanoidAttacker::HumanoidAttacker(bool displayAccumulator) : displayAccumulator(displayAccumulator) {
    engine::World* w = engine::World::Current();
    const double r = w ? w->random().NextDouble() : 0.5;
    // Spreads an r between 0 and 1 over -2147483647 to 2147483647, which an int can hold; without
    // a world r is 0.5 and the id is 0. The id names the charge bar and becomes part of the action
    // keys.
    id = int(-2147483647.0 + r * (2147483647.0 * 2));
}

bool HumanoidAttacker::CanAttack(Weapon* weapon) { return weapon && weapon->CanAttack(); }
bool HumanoidAttacker::NeedReload(Weapon* weapon) { return weapon && weapon->NeedReload(); }

void HumanoidAttacker::PlayIdle(HumanoidObject& c, Weapon& weapon) {
    // When no idle could be started the track is emptied, so the former animation does not linger
    // on it.
    if (!c.PlayAnimation(kWeaponTrack, c.GetIdleAnimation(weapon), false, false, false)) EmptyWeaponTrack(c);
}

void HumanoidAttacker::QueueIdle(HumanoidObject& c, Weapon& weapon) {
    c.AddAnimation(kWeaponTrack, c.GetIdleAnimation(weapon), false, 0);
}

void HumanoidAttacker::Take(HumanoidObject& c, Weapon& weapon) {
    weapon.Take();
    engine::Ref<HumanoidObject> self = engine::MakeRef(&c);
    engine::Ref<Weapon> w = engine::MakeRef(&weapon);
    // Connected after weapon.Take(), so a signal raised inside that call does not reach this
    // handler. The refs are tested first because the creature or the weapon may be gone by the
    // time a signal is raised.
    weapon.OnSetup.Connect([this, self, w] {
        if (!self || !w) return;
        if (w->isHide) EmptyWeaponTrack(*self);
        else PlayIdle(*self, *w);
    });
    weapon.OnReset.Connect([this, self, w] {
        if (!self || !w) return;
        if (auto* sk = self->skeleton.get())
            if (auto* st = sk->state()) st->SetEmptyAnimation(kShakeTrack, 0);
        if (IClientManager* cm = Client())
            if (auto* sk = self->skeleton.get()) cm->ClearTrack(sk, kWeaponTrack);
        // The order is visible to listeners: a running reload ends first, so OnReloadEnd comes
        // before OnReset. ResetAttack runs last, so during OnReset the charge flag and the attack
        // keys may still be set.
        if (reloading) ReloadEnd(*self, *w);
        OnReset.Raise();
        ResetAttack(*self, *w);
    });
    weapon.OnShow.Connect([this, self, w] {
        // A weapon shown before its setup gets no idle here; the OnSetup handler starts it.
        if (self && w && w->IsSetup) PlayIdle(*self, *w);
    });
    weapon.OnHide.Connect([self, w] {
        if (self && w && w->IsSetup) EmptyWeaponTrack(*self);
    });
}

// Passes the press on for begin and delay. Charging weapons get their AttackStart at the end of
// Attack, once the charge is running.
void HumanoidAttacker::AttackStart(Weapon* weapon) {
    if (weapon && (weapon->attackTime == Weapon::AttackTime::begin || weapon->attackTime == Weapon::AttackTime::delay))
        weapon->AttackStart();
}

void HumanoidAttacker::WarnNoAttackAnimation(HumanoidObject& c, Weapon& weapon, const std::string& animation) {
    // emplace reports false for a pair already in the set, so one weapon and animation warn once
    // per attacker.
    if (!warned_.emplace(&weapon, animation).second) return;
    engine::Log::Warning("{}: no attack animation '{}' for '{}'; it strikes without waiting for it",
                         c.gameObject().name(), animation, weapon.keyName);
}

void HumanoidAttacker::Attack(HumanoidObject& c, Weapon* weapon) {
    if (!weapon || !weapon->CanAttack() || doingAction) return;
    const auto mode = weapon->attackTime;
    if (mode == Weapon::AttackTime::begin || mode == Weapon::AttackTime::delay) {
        Push(c, c.faceDirection.Get().normalized(), weapon->recoil);
        const std::string name = c.GetAttackAnimation(*weapon);
        engine::TrackEntryPtr entry = c.PlayAnimation(kWeaponTrack, name, false, false, true);
        if (entry) {
            if (mode == Weapon::AttackTime::delay) {
                // The aim is taken at the press, so the blow goes that way even if the creature
                // turns before the event. This handler has no once-only flag: an animation with
                // two melee_attack events strikes twice.
                const engine::Vector3 d = c.attackDirection;
                engine::Ref<HumanoidObject> self = engine::MakeRef(&c);
                engine::Ref<Weapon> w = engine::MakeRef(weapon);
                entry->onEvent = [this, self, w, d](engine::TrackEntry&, const engine::AnimationEvent& e) {
                    if (e.name == "melee_attack" && self && w) WeaponAttack(*self, *w, 0, d);
                };
                // Held from here to the entry's end, so a press or reload during the swing is
                // refused. The begin mode takes no key here and relies on CanAttack for its pace.
                const std::string key = Key("Attack");
                doingAction.SetTrue(key);
                entry->onEnd = [this, key](engine::TrackEntry&) { doingAction.SetFalse(key); };
            }
            entry->timeScale = weapon->attackRateMultiple();
            Mirror(c, *entry);
            QueueIdle(c, *weapon);
        }
        // Strikes whether or not an animation played. Passing no direction makes GetAttackInfo use
        // the aim of this moment.
        if (mode == Weapon::AttackTime::begin) WeaponAttack(c, *weapon, 0, std::nullopt);
        else if (!entry) {
            WarnNoAttackAnimation(c, *weapon, name);
            WeaponAttack(c, *weapon, 0, c.attackDirection);
        }
        return;
    }
    // end and endDelay: a charge from the press to the release.
    const std::string key = Key("AttackEnd");
    attacking = true;
    // The bar does the counting: AttackEnd gets the level back from EndAccumulatorBar under the
    // same id. It is therefore started even when displayAccumulator is false.
    if (IUIManager* ui = UI())
        ui->ShowAccumulatorBar(id, &c, weapon->MaxAccumulatedTime(), weapon->maxAccumulatedLevel, displayAccumulator);
    if (IClientManager* cm = Client())
        cm->RpcAccumulate(id, &c.gameObject(), weapon->MaxAccumulatedTime(), weapon->maxAccumulatedLevel,
                          displayAccumulator);
    if (mode == Weapon::AttackTime::endDelay) {
        const std::string name = c.GetAttackAnimation(*weapon);
        engine::TrackEntryPtr entry = c.PlayAnimation(kWeaponTrack, name, false, false, true);
        if (entry) {
            doingAction.SetTrue(key);
            entry->timeScale = weapon->attackRateMultiple();
            engine::Ref<HumanoidObject> self = engine::MakeRef(&c);
            entry->onEvent = [this, self](engine::TrackEntry& e, const engine::AnimationEvent& ev) {
                // Freezes the swing in its raised pose while the charge is held. A release before
                // this event has already cleared attacking, so the swing then runs through without
                // a stop.
                if (ev.name != "melee_ready" || !attacking || !self) return;
                e.timeScale = 0;
                // The frame that reports the event may have stepped past it. An event at 0.30 s
                // noticed at 0.32 s is put back to 0.30 s, so the frozen pose is the same at any
                // frame rate.
                e.SetTrackTime(ev.time);
                Mirror(*self, e);
                self->PlayAnimation(kShakeTrack, "body_shake_for_mix", true, false, true);
            };
            entry->onEnd = [this, self, key](engine::TrackEntry&) {
                doingAction.SetFalse(key);
                if (self)
                    if (auto* sk = self->skeleton.get())
                        if (auto* st = sk->state()) st->SetEmptyAnimation(kShakeTrack, 0);
            };
            QueueIdle(c, *weapon);
        } else {
            WarnNoAttackAnimation(c, *weapon, name);  // struck at the release
        }
    } else {
        // The end mode plays no swing until the release, so no entry can give the key back;
        // AttackEnd or ResetAttack does.
        doingAction.SetTrue(key);
    }
    weapon->AttackStart();
}

void HumanoidAttacker::AttackEnd(HumanoidObject& c, Weapon* weapon) {
    if (!weapon) return;
    const auto mode = weapon->attackTime;
    if (mode == Weapon::AttackTime::end || mode == Weapon::AttackTime::endDelay) {
        // A release with no charge behind it, because the press was refused or a reset ended the
        // charge, stops here and does not reach weapon->AttackEnd().
        if (!attacking) return;
        attacking = false;
        IUIManager* ui = UI();
        const int level = ui ? ui->EndAccumulatorBar(id) : 0;
        if (IClientManager* cm = Client()) cm->RpcCancelAccumulate(id);
        const std::string key = Key("AttackEnd");
        if (mode == Weapon::AttackTime::end) WeaponAttack(c, *weapon, level, std::nullopt);
        Push(c, c.faceDirection.Get(), weapon->recoil);
        if (mode == Weapon::AttackTime::end) {
            if (engine::TrackEntryPtr entry =
                    c.PlayAnimation(kWeaponTrack, c.GetAttackAnimation(*weapon), false, false, true)) {
                entry->timeScale = weapon->attackRateMultiple();
                Mirror(c, *entry);
                QueueIdle(c, *weapon);
            }
            doingAction.SetFalse(key);
        } else {
            engine::SkeletonAnimation* sk = c.skeleton.get();
            engine::TrackEntryPtr entry = sk && sk->state() ? sk->state()->GetCurrent(kWeaponTrack) : nullptr;
            // The track may hold the idle by now. The key tells the two apart: it was set with the
            // swing and is taken away when the swing ends, and it was not set at all when the
            // animation was missing. In those cases the blow falls at once.
            const bool frozenSwing = entry && !entry->IsEmptyAnimation() && std::find(doingAction.list.begin(), doingAction.list.end(), key) != doingAction.list.end();
            if (frozenSwing) {
                entry->timeScale = weapon->attackRateMultiple();
                Mirror(c, *entry);
                const engine::Vector3 d = c.attackDirection;
                engine::Ref<HumanoidObject> self = engine::MakeRef(&c);
                engine::Ref<Weapon> w = engine::MakeRef(weapon);
                // Shared, so copies of the handler see the same flag and one release gives one
                // blow even if the animation carries several melee_attack events.
                auto struck = std::make_shared<bool>(false);
                entry->onEvent = [this, self, w, d, level, struck](engine::TrackEntry&, const engine::AnimationEvent& e) {
                    if (e.name != "melee_attack" || *struck || !self || !w) return;
                    *struck = true;
                    WeaponAttack(*self, *w, level, d);
                };
            } else {
                WeaponAttack(c, *weapon, level, c.attackDirection);  // no swing to wait for
            }
            if (sk && sk->state()) sk->state()->SetEmptyAnimation(kShakeTrack, 0);
        }
    }
    weapon->AttackEnd();
}

void HumanoidAttacker::WeaponAttack(HumanoidObject& c, Weapon& weapon, int level,
                                    std::optional<engine::Vector3> attackDir) {
    // Buffs get the record inside GetAttackInfo, before the weapon does.
    const AttackInfo info = c.GetAttackInfo(level, attackDir);
    weapon.Attack(info);
    OnAttack.Raise();
}

bool HumanoidAttacker::Reload(HumanoidObject& c, Weapon* weapon) {
    if (!weapon || doingAction) return false;
    engine::Ref<HumanoidObject> self = engine::MakeRef(&c);
    engine::Ref<Weapon> w = engine::MakeRef(weapon);
    if (!weapon->Reload([this, self, w] {
            if (self && w) ReloadEnd(*self, *w);
        }))
        return false;
    reloading = true;
    doingAction.SetTrue(Key("Reload"));
    const float reloadTime = weapon->ReloadTime();
    const std::string name = c.GetReloadAnimation(*weapon);
    // A reload time of 0 plays no reload animation: the idle goes on.
    if (reloadTime > 0)
        if (engine::TrackEntryPtr entry = c.PlayAnimation(kWeaponTrack, name, false, false, false)) {
            // Ends the animation a little before the reload. A 2 s animation for a 1 s reload
            // plays at 2.1 and takes about 0.95 s; a 0.5 s one plays at 1.1 and is not stretched.
            entry->timeScale = std::max(1.f, entry->duration() / reloadTime) + 0.1f;
            Mirror(c, *entry);
            QueueIdle(c, *weapon);
        }
    if (reloadTime > 0) OnReloadStart.Raise();
    return true;
}

// Reached both from the weapon's completion callback and from a reset in mid-reload. The sped-up
// entry may still be playing, so the track's speed goes back to 1.
void HumanoidAttacker::ReloadEnd(HumanoidObject& c, Weapon& weapon) {
    reloading = false;
    weapon.StopReload();
    doingAction.SetFalse(Key("Reload"));
    if (auto* sk = c.skeleton.get())
        if (auto* st = sk->state())
            if (engine::TrackEntryPtr e = st->GetCurrent(kWeaponTrack)) {
                e->timeScale = 1;
                Mirror(c, *e);
            }
    // Raised for a reload time of 0 too, so a listener can hear an end without a start.
    OnReloadEnd.Raise();
}

void HumanoidAttacker::ResetAttack(HumanoidObject& c, Weapon&) {
    // The level returned is dropped, so a charge that is reset strikes no blow. The reload key is
    // left to ReloadEnd.
    if (IUIManager* ui = UI()) ui->EndAccumulatorBar(id);
    if (IClientManager* cm = Client()) cm->RpcCancelAccumulate(id);
    (void)c;
    attacking = false;
    doingAction.SetFalse(Key("Attack"));
    doingAction.SetFalse(Key("AttackEnd"));
}

}  // namespace game
