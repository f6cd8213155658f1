/*
 * Steers bullets along spirals, waves and random turns, towards targets, or as bouncing casings.
 * Enabling a component hands its bullet a function that calls back into the component once per
 * physics step; disabling it restores straight flight. Spirals, waves, random turns and homing
 * first fly the step straight ahead and then turn, measuring the turn by distance flown and not by
 * time. The drop instead places its object itself, from a point on the ground and a height above
 * it.
 */
#include "damage/BulletMovements.h"

#include <cmath>

#include "damage/Bullet.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "creatures/CreatureObject.h"
#include "frame/services/SoundComponents.h"

namespace game {

namespace {
// Brings an angle into (-180, 180]: 270 becomes -90, and -180 becomes 180.
float Wrap180(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}
float Rand(float a, float b) { return engine::World::Current()->random().Range(a, b); }
}  // namespace

// --- shared ------------------------------------------------------------------------------

void BulletMovement::OnEnable() {
    bullet = engine::MakeRef(GetComponent<Bullet>());
    if (!bullet) return;
    // The function stored in the bullet can outlive this component, so it holds a checked
    // reference and flies straight once the component is gone.
    engine::Ref<BulletMovement> self = engine::MakeRef(this);
    bullet->SetupMovement(
        [self](Bullet& b) {
            if (self) self->Move(b);
            else Bullet::MoveForward(b);
        },
        Priority());
    Begin();
}

void BulletMovement::OnDisable() {
    if (RemovesItself()) world().Destroy(this);
    if (bullet) bullet->SetupMovement(nullptr, 0);
}

float BulletMovement::Step(const Bullet& b) { return b.speed.Get() * engine::Time::fixedDeltaTime(); }

// --- spirals and waves --------------------------------------------------------------------

void BulletMovementVortex::Begin() {
    // Setup assigns the range anew, so the longer range holds only if this runs after it.
    bullet->range *= 1.5f;
    timer = 0;
}

void BulletMovementVortex::Move(Bullet& b) {
    float d = Step(b);
    Bullet::MoveForward(b);
    timer += d;
    // Degrees per unit flown: with the defaults 60 at the start, 50 after 10 units, and 30 from 30
    // units on.
    b.Turn(std::max(minRotate, rotate - timer * rotateSubRate) * d);
}

void BulletMovementMultiVortex::Begin() {
    bullet->range *= 1.5f;
    rate = rotateAddRate;
    transform().SetRotation(engine::Quaternion::AngleAxis(float(world().random().Range(0, 360)), {0, 0, 1}));
    // Starts somewhere within the first swing; the test on rate avoids a division by zero.
    timer = isRandomTimer && rate != 0 ? Rand(0, std::fabs(maxRotate / rate)) : 0;
}

void BulletMovementMultiVortex::Move(Bullet& b) {
    float d = Step(b);
    Bullet::MoveForward(b);
    float a = timer + d;
    timer = a;
    // Kept from before the flip, so the step that passes maxRotate still turns the old way. With
    // the defaults the turn grows from 0 to 60 degrees per unit over 60 units, then changes sides.
    float turnRate = rate;
    if (std::fabs(a * rate) > maxRotate) {
        timer = 0;
        rate = -rate;
    }
    b.Turn(d * a * turnRate);
}

void BulletMovementSine::Begin() { bullet->range *= 1.5f; }

void BulletMovementSine::Move(Bullet& b) {
    float d = Step(b);
    Bullet::MoveForward(b);
    amplitude += d * amplitudeAddRate;
    float old = timer;
    timer += d / amplitude;
    // The differences of the sine add up, so the whole turn follows the sine of the phase, put
    // from radians into degrees. With the defaults a first step of 0.1 raises amplitude to 0.23,
    // moves the phase by 0.435 and turns about 24 degrees.
    b.Turn((std::sin(timer) - std::sin(old)) * 57.29578f);
}

void BulletMovementRandom::Move(Bullet& b) {
    float d = Step(b);
    Bullet::MoveForward(b);
    timer += d;
    if (timer > 1) {
        b.Turn(Rand(-maxAngle, maxAngle));
        timer = 0;
    }
}

void BulletMovementFloat::Move(Bullet& b) {
    engine::Vector2 v = b.Heading() * b.speed.Get();
    // A bullet that already rises at maxRate or faster keeps its upward speed. Speed 10 along x
    // with the defaults gains 0.1 upward in a 0.02 s step.
    if (v.y < maxRate) v.y += addRate * engine::Time::fixedDeltaTime();
    b.transform().SetRotation(RotationTo(v));
    b.speed = v.magnitude();
    Bullet::MoveForward(b);
}

// --- homing -----------------------------------------------------------------------------------

void BulletMovementTrack::Begin() { trackTarget.reset(); }

float BulletMovementTrack::AngleTo(const Bullet& b, const CreatureObject& target) const {
    engine::Vector3 c = target.Center().position(), p = b.transform().position();
    engine::Vector2 to{c.x - p.x, c.y - p.y};
    engine::Vector2 f = b.Heading();
    // The difference of two headings can reach 360 either way: target at 170 and facing at -170
    // give 340, wrapped to -20.
    float a = (std::atan2(to.y, to.x) - std::atan2(f.y, f.x)) * engine::Mathf::Rad2Deg;
    return Wrap180(a);
}

void BulletMovementTrack::ChooseTarget(Bullet& b) {
    trackTarget.reset();
    engine::Vector3 p3 = b.transform().position();
    const engine::Vector2 p{p3.x, p3.y};
    const engine::Vector2 ahead = p + b.Heading() * 3;
    const uint32_t walls = engine::Layers::GetMask({"Terrain", "Default"});
    float best = 0;
    bool found = false;
    for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(p, 15, {engine::Layers::GetMask({"Player", "Enemy"})})) {
        CreatureObject* creature = c->gameObject().GetComponentInParent<CreatureObject>();
        if (!creature || creature->GetFaction() == b.GetFaction() || !creature->isAlive.Get()) continue;
        engine::Vector3 cp = creature->transform().position();
        if (engine::Physics2D::Linecast(p, {cp.x, cp.y}, {walls})) continue;  // behind a wall
        engine::Vector3 cc = c->transform().position();
        float d2 = (engine::Vector2{cc.x, cc.y} - ahead).sqrMagnitude();
        // Compared before the angle test, but best changes only after it, so a near creature
        // outside the angle cannot shut out a farther one inside it.
        if (found && d2 >= best) continue;
        if (std::fabs(AngleTo(b, *creature)) > maxTrackAngle) continue;
        best = d2;
        found = true;
        trackTarget = engine::MakeRef(creature);
    }
}

void BulletMovementTrack::Move(Bullet& b) {
    Bullet::MoveForward(b);
    if (!trackTarget || !trackTarget->isAlive.Get()) ChooseTarget(b);
    if (!trackTarget || !trackTarget->isAlive.Get()) return;
    float a = AngleTo(b, *trackTarget);
    if (std::fabs(a) > maxTrackAngle) return;  // too far off: keeps the target, does not turn
    // Turns by a share of the angle: at 90 degrees off, speed 15, a 0.02 s step and the default
    // trackRate, a tenth of it, 9 degrees.
    b.Turn(a * engine::Time::fixedDeltaTime() * b.speed.Get() * trackRate);
}

// --- the drop ----------------------------------------------------------------------------

void BulletMovementDrop::Awake() {
    bullet = engine::MakeRef(GetComponent<Bullet>());
    sr = engine::MakeRef(GetComponent<engine::Renderer>());
    if (sr) initalLayer = sr->sortingLayerName();
}

void BulletMovementDrop::OnEnable() {
    if (!bullet) return;
    engine::Ref<BulletMovementDrop> self = engine::MakeRef(this);
    bullet->SetupMovement([self](Bullet& b) {
        if (self) self->Move(b);
    }, 0);
    StartRoutine(StartAfterAFrame());
}

engine::Routine BulletMovementDrop::StartAfterAFrame() {
    // Waits so that a rotation and speed set right after enabling are the ones read here. Until
    // then isStopped keeps Move idle.
    co_await engine::NextFrame();
    if (!bullet) co_return;
    speed = bullet->speed.Get();
    verticalSpeed = verticalSpeedBegin;
    angle = transform().rotation().PlanarAngle();
    engine::Vector2 f = bullet->Heading();
    direction = {f.x, f.y, 0};
    angularSpeed = Rand(angularSpeedMin, angularSpeedMax) * speed;
    casingHeight = casingHeightBegin;
    shadowPosition = transform().position() - transform().up() * casingHeight;
    isStopped = false;
    if (soundMod) soundMod->Play();
    if (!initalLayer.empty() && sr) sr->SetSortingLayerName(initalLayer);
}

void BulletMovementDrop::OnDisable() {
    isStopped = true;
    if (bullet) bullet->SetupMovement(nullptr, 0);
}

void BulletMovementDrop::Move(Bullet&) {
    if (isStopped) return;
    const float dt = engine::Time::fixedDeltaTime();
    verticalSpeed += gravity * dt;
    casingHeight += verticalSpeed * dt;
    angle += angularSpeed * dt;
    if (casingHeight <= 0) Bounce();
    transform().SetRotation(engine::Quaternion::AngleAxis(angle, {0, 0, 1}));
    engine::Vector2 dir{direction.x, direction.y};
    auto hit = engine::Physics2D::CircleCast({shadowPosition.x, shadowPosition.y}, 0.3f, dir, speed * dt,
                                             {engine::Layers::GetMask({"Terrain", "Default"})});
    // A surface the casing is already moving away from is ignored; otherwise it would be turned
    // back into it.
    if (hit && !hit.collider->isTrigger() && engine::Vector2::Dot(dir, hit.normal) < 0) {
        engine::Vector2 n = hit.normal.normalized();
        engine::Vector2 r = dir - n * (2 * engine::Vector2::Dot(dir, n));
        direction = {r.x, r.y, 0};
        Bounce();
    }
    shadowPosition += direction * (speed * dt);
    transform().SetPosition(shadowPosition + engine::Vector3{0, casingHeight, 0});
}

void BulletMovementDrop::Bounce() {
    const float v = verticalSpeed;
    casingHeight = 0;
    verticalSpeed = -(v * bounce);
    // Falling at 3 with bounce 0.5 it rises again at 1.5; falling at 0.15 would give 0.075, so it
    // comes to rest.
    if (v * bounce >= -0.1f) {
        Stop();
        return;
    }
    angularSpeed = Rand(angularSpeedMin, angularSpeedMax) * speed;
    speed *= bounce;
    UpdateSortingOrder();
}

void BulletMovementDrop::Stop() {
    isStopped = true;
    if (!finalLayer.empty() && sr) sr->SetSortingLayerName(finalLayer);
}

void BulletMovementDrop::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.contacts.empty()) return;
    engine::Vector3 p = transform().position();
    engine::Vector2 to = collision.contacts.front().point - engine::Vector2{p.x, p.y};
    float cosA = to.sqrMagnitude() > 0 ? to.normalized().y : 1;
    if (std::acos(std::clamp(cosA, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg < 45) direction.y = -direction.y;
    else direction.x = -direction.x;
    speed *= 0.7f;
    UpdateSortingOrder();
}

void BulletMovementDrop::UpdateSortingOrder() {
    // Lower objects get higher orders: y 1.25 gives -125 and y -2 gives 200.
    if (auto* r = gameObject().GetComponentInChildren<engine::Renderer>())
        r->SetSortingOrder(-int(transform().position().y * 100));
}

}  // namespace game
