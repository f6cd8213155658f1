/*
 * Turns the state of a fight into one frame of controller input. Drive picks the nearest enemy,
 * sets aim and fire, compares the shots with where they were a frame before, then builds one
 * movement vector that later and more urgent reasons bend or replace. The shots' last positions,
 * the dodge cooldown and the circling side live on between calls, so Drive expects to run once a
 * frame with a rising frame number. BossDodge keeps its own memory of the boss's animation: Watch
 * refreshes it, and Evade then gives a direction that can serve as the style's evade hook.
 */
#include "autoplay/Fighter.h"

#include "creatures/CreatureObject.h"
#include "damage/Bullet.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/World.h"
#include "engine/input/Controller.h"
#include "player/PlayerPorts.h"
#include "player/PlayerObject.h"
#include "weapons/RangedWeapon.h"

namespace autoplay {

namespace Pad = engine::JoystickElement;
using engine::Vector3;

namespace {
constexpr float kFramesPerSecond = 60;  // a shot's flight is seen frame by frame
}  // namespace

void Fighter::Release(engine::Controller& pad) {
    pad.SetButton(Pad::RightShoulder, false);
    pad.SetButton(Pad::A, false);
    pad.SetAxis(Pad::LeftStickX, 0);
    pad.SetAxis(Pad::LeftStickY, 0);
    pad.SetAxis(Pad::LeftTrigger, 0);
}

void Fighter::Drive(game::PlayerObject& p, engine::Controller& pad, int frame,
                    const std::vector<game::CreatureObject*>& enemies, const std::vector<game::Bullet*>& shots,
                    const FightStyle& style) {
    const Vector3 at = p.transform().position();
    game::CreatureObject* nearest = nullptr;
    float best = 1e9f;
    for (game::CreatureObject* e : enemies) {
        const float d = (e->Center().position() - at).magnitude();
        // The strict comparison keeps the earlier enemy in the list when two are equally far.
        if (d < best) best = d, nearest = e;
    }
    aimedAt_ = nearest ? std::optional(nearest->Center().position()) : std::nullopt;
    if (!nearest) {
        pad.SetButton(Pad::RightShoulder, false);
        pad.SetAxis(Pad::LeftStickX, 0);
        pad.SetAxis(Pad::LeftStickY, 0);
        return;
    }
    Vector3 to = nearest->Center().position() - at;
    to.z = 0;
    const Vector3 aim = to.normalized();
    pad.SetAxis(Pad::RightStickX, aim.x);
    pad.SetAxis(Pad::RightStickY, aim.y);
    pad.SetButton(Pad::RightShoulder, !style.holdFire);
    // B is down in one frame of twenty, so a reload that has not started gets a fresh press
    // instead of one long hold.
    if (auto* gun = dynamic_cast<game::RangedWeapon*>(p.CurrentWeapon()); gun && gun->NeedReload())
        pad.SetButton(Pad::B, frame % 20 == 0);

    // A shot coming closer within dodgeWithin is about to land; one whose
    // line passes near is stepped away from, sideways to its flight.
    bool incoming = false;
    Vector3 aside{};
    const Vector3 centre = p.Center().position();
    // Built anew each frame, so shots that are gone drop out when it replaces shots_. A shot seen
    // for the first time has no earlier position and is judged from its second frame on.
    std::map<game::Bullet*, Seen> seen;
    for (game::Bullet* b : shots) {
        const Vector3 pos = b->transform().position();
        const float d = (pos - centre).magnitude();
        if (auto it = shots_.find(b); it != shots_.end()) {
            if (d < style.dodgeWithin && d < it->second.distance) incoming = true;
            Vector3 step = pos - it->second.at;  // a frame's flight
            step.z = 0;
            Vector3 to = centre - pos;
            to.z = 0;
            // The distance still to fly until the shot is level with the player; negative once it
            // has passed. With the default 0.7 s, a shot flying 0.2 a frame counts up to 0.2 * 60
            // * 0.7 = 8.4 ahead.
            const float speed = step.magnitude(), along = speed > 1e-4f ? Vector3::Dot(to, step) / speed : 0;
            if (along > 0 && along < speed * kFramesPerSecond * style.shotSeconds) {
                const Vector3 off = to - step * (along / speed);  // from the line to the player
                const float miss = off.magnitude();
                if (miss < style.shotMiss) {
                    // Nearer lines weigh more: a miss of 0.3 with shotMiss 0.9 adds a push of
                    // about 0.67. A shot heading straight at the centre leaves no side to prefer,
                    // so its flight direction turned by 90 degrees is used.
                    const Vector3 away = miss > 1e-3f ? off / miss : Vector3{-step.y / speed, step.x / speed, 0};
                    aside = aside + away * (1 - miss / style.shotMiss);
                }
            }
        }
        seen[b] = {d, pos};
    }
    shots_ = std::move(seen);
    const bool dodge = incoming && frame >= nextDodge_ && p.currentEnergy >= 1;
    if (dodge) nextDodge_ = frame + 30;
    // Written every frame, so the press ends on the next one, when the 30-frame wait blocks
    // another dodge.
    pad.SetButton(Pad::A, dodge);
    const bool heal = p.CurrentHp() <= p.HpMax() * style.healBelow && p.currentSkill && p.currentSkill->CanUse();
    // Two frames pulled, two let go, so that the skill gets repeated presses while health stays
    // low.
    pad.SetAxis(Pad::LeftTrigger, heal && frame % 4 < 2 ? 1.0f : 0.0f);

    // The 21st frame with almost no movement turns the circling round and restarts the count.
    if ((at - lastPos_).magnitude() < 0.01f && ++stuckFrames_ > 20) side_ = -side_, stuckFrames_ = 0;
    const bool danger = aside.magnitude() > 0.1f;
    if (frame % 90 == 0 && !danger) side_ = -side_;  // never turned back into a volley
    lastPos_ = at;
    Vector3 move{-aim.y * side_, aim.x * side_, 0};  // round the enemy
    // Inside the band the player only circles. Outside it, half the sidestep remains and the full
    // aim vector leads away or closer.
    if (best < style.keepAway.first) move = move * 0.5f - aim;
    else if (best > style.keepAway.second) move = move * 0.5f + aim;
    if (style.keepAway.first > 1) {
        Vector3 push{};
        for (game::CreatureObject* e : enemies) {
            Vector3 from = at - e->Center().position();
            from.z = 0;
            const float d = from.magnitude();
            // The push falls from 1 at the player to 0 at crowdWithin. With 2.5, one enemy at
            // distance 1 gives 0.6 and passes the 0.5 threshold below, while one at 1.5 gives 0.4
            // and does not; enemies on opposite sides cancel out.
            if (d > 0.01f && d < style.crowdWithin) push = push + from.normalized() * (1 - d / style.crowdWithin);
        }
        if (push.magnitude() > 0.5f) move = move * 0.3f + push;
    }
    if (danger) move = move * 0.3f + aside.normalized() * 1.5f;
    // Comes last because its answer replaces the whole movement, band, crowd and shots included.
    if (style.evade)
        if (std::optional<Vector3> away = style.evade(p)) move = *away;
    // Only the direction counts from here, so the weights above and an evade vector of any length
    // are fine.
    const Vector3 m = move.normalized();
    pad.SetAxis(Pad::LeftStickX, m.x);
    pad.SetAxis(Pad::LeftStickY, m.y);
}

}  // namespace autoplay

namespace autoplay {

game::CreatureObject* BossDodge::Find(engine::World& world) {
    for (engine::GameObject* go : world.FindGameObjectsWithTag("BOSS"))
        if (auto* c = go->GetComponent<game::CreatureObject>()) return c;
    return nullptr;
}

std::string BossDodge::Playing(const game::CreatureObject& c) {
    if (!c.skeleton || !c.skeleton->state()) return {};
    auto entry = c.skeleton->state()->GetCurrent(0);
    return entry ? entry->animationName() : std::string();
}

// Needs to run before Evade, which reads the boss, animation and landing spot kept here. A dead or
// absent boss clears the pointer, and Evade then has no opinion.
void BossDodge::Watch(game::CreatureObject* boss, const game::PlayerObject* player) {
    boss_ = boss && boss->IsAlive() ? boss : nullptr;
    if (!boss_) return;
    const std::string anim = Playing(*boss_);
    // Taken only on the change into "jump"; later frames of the leap must not move the spot along
    // with the player.
    if (anim == "jump" && anim_ != anim && player) jumpedAt_ = player->transform().position();
    anim_ = anim;
}

std::optional<Vector3> BossDodge::Evade(const game::PlayerObject& p) const {
    if (!boss_) return std::nullopt;
    Vector3 from = p.transform().position() - boss_->Center().position();
    from.z = 0;
    if (anim_ == "dash_ready" || anim_ == "dash") return Vector3{-from.y, from.x, 0};
    if (anim_ == "jump" || anim_ == "fall_down") {
        Vector3 away = p.transform().position() - jumpedAt_;
        away.z = 0;
        // When the leap begins the player still stands on the spot and has no direction away from
        // it, so the line from the boss serves until 0.1 has been covered.
        return away.magnitude() > 0.1f ? away : from;
    }
    return std::nullopt;
}

}  // namespace autoplay
