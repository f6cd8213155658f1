/*
 * Fires bullets in patterns, plants thorns, and lets a bullet emit others. Init comes before Emit,
 * as it rebuilds the buff list, clears the effects and then raises an event whose listeners can
 * add to them. Emit works out positions and angles and passes each to InitSetBullet, which takes
 * an object from the pool, spawns it, sets its damage and flight, and then shows it to the buffs.
 * Bullet patterns spread over time run as routines that can outlive their emitter, so they hold a
 * checked reference to it.
 */
#include "damage/DamageEmitter.h"

#include <cmath>

#include "damage/BulletMovements.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/RemoteCalls.h"
#include "frame/GlobalFunction.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IWeaponBuffCard.h"
#include "frame/services/SoundComponents.h"

namespace game {

namespace {
const bool kCalls = [] {
    engine::RegisterClientRpc("RpcEmitParticle", &EmitBullet::RpcEmitParticle);
    return true;
}();

engine::Vector2 Dir(float degrees) {
    float r = degrees * engine::Mathf::Deg2Rad;
    return {std::cos(r), std::sin(r)};
}
float AngleOf(engine::Vector2 d) { return std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg; }
engine::Quaternion Rot(float degrees) { return engine::Quaternion::AngleAxis(degrees, {0, 0, 1}); }
}  // namespace

// Turns are even and symmetric about 0: 3 over 90 degrees gives -30, 0 and 30. An even count has
// no middle bullet and is shifted by half a step: 4 over 80 gives -30, -10, 10 and 30.
std::vector<float> SectorTurns(int n, float angle) {
    std::vector<float> out;
    if (n <= 0) return out;
    const float step = angle / float(n);
    const float shift = n % 2 == 0 ? step / 2 : 0;
    const int first = n / -2;  // truncation toward zero, as the pattern reads
    for (int i = 0; i < n; ++i) out.push_back(shift + step * float(i + first));
    return out;
}

// --- the base ------------------------------------------------------------------------------

void DamageEmitter::Init(int ownerID, Faction faction) {
    id_ = ownerID;
    faction_ = faction;
    buffList = {};
    if (!buff.empty()) {
        // Only the buff registry builds a buff from text.
        std::shared_ptr<IBuff> built = BuffRecord::Deserialize(Json(buff));
        if (auto wb = std::dynamic_pointer_cast<IWeaponBuff>(built)) buffList.push_back(std::move(wb));
        else engine::Log::Warning("{}: '{}' builds no weapon buff; the emitter fires without it", gameObject().path(), buff);
    }
    // Emptied before the event, so what a listener adds during it stays; whatever was added before
    // Init is lost.
    effectList = {};
    EventDispatcher::Instance().Raise(EmitterInitEvent(this));
}

void DamageEmitter::Emit(std::optional<engine::Vector2>) {}

void DamageEmitter::EmitParticle(engine::Vector3 pos) {
    if (soundMod) soundMod->Play();
    if (engine::GameObject* fx = TakeFromPool(emitParticle)) fx->transform().SetPosition(pos);
}

engine::Vector2 DamageEmitter::FacingOf() const {
    engine::Vector3 r = transform().right();
    return {r.x, r.y};
}

engine::Vector2 DamageEmitter::Position2D() const {
    engine::Vector3 p = transform().position();
    return {p.x, p.y};
}

void DamageEmitter::RepeatParticle(engine::Vector3 pos, int count, float interval) {
    // The values go in as parameters, which the routine keeps; captures would be gone with the
    // lambda after the first wait.
    GlobalFunction::StartRoutine(
        [](engine::Ref<DamageEmitter> self, engine::Vector3 pos, int count, float wait) -> engine::Routine {
            for (int i = 0; i < count; ++i) {
                if (!self) co_return;  // the emitter is gone
                // Named with its class to avoid the virtual call: the line patterns override
                // EmitParticle with a call to RepeatParticle, which would start routine after
                // routine.
                self->DamageEmitter::EmitParticle(pos);
                co_await engine::WaitForSeconds(wait);
            }
        }(engine::MakeRef(this), pos, count, interval),
        false);
}

// Degrees to either side, so a larger accuracy scatters more; 0 or less gives no scatter.
float DamageEmitter::Spread(float accuracy) const {
    return accuracy > 0 ? world().random().Range(-accuracy, accuracy) : 0.0f;
}

// --- bullets ------------------------------------------------------------------------------

void BulletEmitter::Emit(std::optional<engine::Vector2> direction) {
    if (direction) {
        float a = AngleOf(*direction) + Spread(accuracy);
        InitSetBullet(Position2D() + direction->normalized() * offset, Rot(a));
    } else {
        InitSetBullet(Position2D(), Rot(Spread(accuracy)) * transform().rotation());
    }
}

DamageObject* BulletEmitter::InitSetBullet(engine::Vector2 pos, engine::Quaternion rot) {
    engine::GameObject* go = TakeFromPool(damageEntity);
    if (!go) return nullptr;
    go->transform().SetPosition(engine::Vector3{pos.x, pos.y, 0});
    go->transform().SetRotation(rot);
    SpawnOnNetwork(go);
    auto* dmg = go->GetComponent<DamageObject>();
    if (!dmg) return nullptr;
    // Init comes before Setup, and the buffs come last so that neither overwrites what they change
    // on the bullet. They run over a copy of the list, which they may alter meanwhile.
    dmg->Init(ID(), GetFaction(), damage, force, critRate, critMultiple, effectList);
    if (auto* bullet = dynamic_cast<Bullet*>(dmg)) bullet->Setup(speed, range, isPenetration);
    // (The dividing bullet takes remainTimes in division mode; it is a later bullet kind.)
    for (const WeaponBuffPtr& b : std::vector<WeaponBuffPtr>(buffList)) b->OnDamageEntitySpawn(*dmg);
    return dmg;
}

DamageObject* BulletAutoTrackEmitter::InitSetBullet(engine::Vector2 pos, engine::Quaternion rot) {
    DamageObject* dmg = BulletEmitter::InitSetBullet(pos, rot);
    // Added on the hit peer alone and after Setup, so homing finds the bullet ready; an object
    // that already homes gets no second component.
    if (dmg && IsHitPeer() && !dmg->GetComponent<BulletMovementTrack>())
        dmg->gameObject().AddComponent<BulletMovementTrack>();
    return dmg;
}

// Worked out once, 45 degrees for 8 bullets, so a later change of bulletCount does not change the
// spacing.
void BulletSetAround::Start() { angleUnit = bulletCount > 0 ? 360.0f / float(bulletCount) : 0; }

void BulletSetAround::Emit(std::optional<engine::Vector2>) {
    const float own = transform().rotation().PlanarAngle();
    for (int i = 0; i < bulletCount; ++i) {
        float a = angleUnit * float(i) + rotationZ + own + Spread(accuracy);
        InitSetBullet(Position2D() + Dir(a) * offset, Rot(a));
    }
}

void BulletSetSector::Emit(std::optional<engine::Vector2> direction) {
    engine::Vector2 dir = direction ? *direction : FacingOf();
    const float base = AngleOf(dir);
    const engine::Vector2 start = Position2D() + dir.normalized() * offset;
    for (float turn : SectorTurns(bulletCount, angle)) InitSetBullet(start, Rot(base + turn + Spread(accuracy)));
}

void BulletSetRow::Emit(std::optional<engine::Vector2>) {
    auto row = [&](float a, float sign) {
        for (int i = 0; i < bulletCount; ++i) {
            engine::Quaternion rot = Rot(a + Spread(accuracy));
            engine::Vector3 up = rot * engine::Vector3{0, 1, 0};
            // Sets the bullets side by side, across their flight. With rotationZ 0 and
            // intervalWidth 0.5 the third starts 1 unit below the emitter. The opposite row has
            // its up reversed as well as its sign, so without scatter both rows use the same
            // points.
            InitSetBullet(Position2D() - engine::Vector2{up.x, up.y} * (intervalWidth * float(i) * sign), rot);
        }
    };
    row(rotationZ, 1);
    if (isBothSide && bulletCount > 0) row(rotationZ + 180, -1);
}

void BulletSetLine::Emit(std::optional<engine::Vector2> direction) {
    // The aim is fixed here, while the position is read for each shot, so the line follows a
    // moving emitter but not its turning.
    const float a = AngleOf(direction ? *direction : FacingOf());
    engine::Ref<BulletSetLine> self = engine::MakeRef(this);
    const int count = bulletCount;
    const float wait = interval;
    GlobalFunction::StartRoutine(
        [](engine::Ref<BulletSetLine> self, float a, int count, float wait) -> engine::Routine {
            for (int i = 0; i < count; ++i) {
                if (!self) co_return;  // the emitter is gone
                self->InitSetBullet(self->Position2D(), Rot(a));
                co_await engine::WaitForSeconds(wait);
            }
        }(self, a, count, wait),
        false);
}

void BulletSetLine::EmitParticle(engine::Vector3 pos) { RepeatParticle(pos, bulletCount, interval); }

void BulletSetSectorAndLine::Emit(std::optional<engine::Vector2> direction) {
    const engine::Vector2 dir = direction ? *direction : FacingOf();
    engine::Ref<BulletSetSectorAndLine> self = engine::MakeRef(this);
    GlobalFunction::StartRoutine(
        [](engine::Ref<BulletSetSectorAndLine> self, engine::Vector2 dir) -> engine::Routine {
            if (!self) co_return;
            const engine::Vector2 start = self->Position2D();  // stays where the emission began
            const float base = AngleOf(dir);
            const int lines = self->bulletLineCount;
            for (int i = 0; i < lines; ++i) {
                if (!self) co_return;
                for (float turn : SectorTurns(self->bulletSectorCount, self->angle)) {
                    float a = base + turn + self->Spread(self->accuracy);
                    self->InitSetBullet(start + Dir(a) * self->offset, Rot(a));
                    // Spawning a bullet calls buffs and may destroy the emitter, so it is tested
                    // before the next use.
                    if (!self) co_return;
                }
                co_await engine::WaitForSeconds(self->interval);
            }
        }(self, dir),
        false);
}

void BulletSetSectorAndLine::EmitParticle(engine::Vector3 pos) { RepeatParticle(pos, bulletLineCount, interval); }

// --- thorns ------------------------------------------------------------------------------

void ThronEmitter::Emit(std::optional<engine::Vector2> direction) {
    engine::Vector2 dir = direction ? *direction : FacingOf();
    StartRoutine(Grow(dir, Position2D() + dir.normalized() * offset));
}

engine::Routine ThronEmitter::Grow(engine::Vector2 dir, engine::Vector2 centre) {
    // The two sides of the aim. The spacing counts on a dir of length one, as it is not normalised
    // here.
    const engine::Vector2 left{-dir.y, dir.x}, right{dir.y, -dir.x};
    // Range 5 and width 2 give 2.5, so three rows at 0, 2 and 4 units, each with a thorn in the
    // middle and one 1 unit to either side. A width of 0 plants none.
    for (int i = 0; width > 0 && float(i) < range / float(width); ++i) {
        const engine::Vector2 along = dir * float(i);
        for (engine::Vector2 o : {along, along + left * 0.5f, along + right * 0.5f}) Thorn(centre + o * float(width));
        if (thronSoundMod) thronSoundMod->Play();
        co_await engine::WaitForSeconds(interval);
    }
}

void ThronEmitter::Thorn(engine::Vector2 at) {
    engine::GameObject* go = TakeFromPool(damageEntity);
    if (!go) return;
    const engine::Vector2 jitter = Dir(float(world().random().Range(0, 360))) * 0.1f;
    go->transform().SetPosition(engine::Vector3{at.x + jitter.x, at.y + jitter.y, 0});
    SpawnOnNetwork(go);
    if (auto* dmg = go->GetComponent<DamageObject>())
        dmg->Init(ID(), GetFaction(), damage, 0, critRate, critMultiple, effectList);
}

// --- the emitting bullet ------------------------------------------------------------------

void EmitBullet::Setup(float s, float r, bool penetration) {
    Bullet::Setup(s, r, penetration);
    if (emitter) emitter->Init(ID(), GetFaction());
    // Filled up front, the timer passes the cooldown as soon as Update adds any time; from 0 it
    // waits out a whole one.
    timer = isFirstEmit ? emitCoolDown : 0;
}

void EmitBullet::Update() {
    if (!IsHitPeer() || !emitter) return;
    timer += engine::Time::deltaTime();
    if (!(timer > emitCoolDown)) return;
    timer = 0;
    BulletEmitter& e = *emitter;
    // Must come first: it empties effectList, which would otherwise gain this bullet's effects
    // again at each emission, and the values set below replace those a listener may have set.
    e.Init(ID(), GetFaction());
    e.damage = damage;
    e.critRate = critRate;
    e.critMultiple = critMultiple;
    e.force = force;
    e.range = range;
    e.effectList.insert(e.effectList.end(), effectList.begin(), effectList.end());
    engine::Vector3 r = e.transform().right();
    e.Emit(engine::Vector2{r.x, r.y});
    engine::Vector3 at = e.transform().position();
    // Bullets are emitted on the hit peer alone, so sound and picture are sent to the others; an
    // unspawned bullet plays them here.
    if (IsSpawnedHere()) SendRpc("RpcEmitParticle", at);
    else RpcEmitParticle(at);
    if (emitSound) emitSound->Play();
}

void EmitBullet::RpcEmitParticle(engine::Vector3 pos) {
    if (emitter) emitter->EmitParticle(pos);
}

}  // namespace game
