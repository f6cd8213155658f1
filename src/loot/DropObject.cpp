/*
 * Moves a thrown object by hand, one fixed step at a time. SetDirection draws the random launch
 * values and takes the current position as the ground point; DropStep then updates height, spin
 * and ground motion and writes the transform from shadowPosition plus casingHeight. Landings
 * weaken the bounce until End stops the motion, switches the sorting layer and calls OnDropEnd.
 * Derived pick-ups call DropStep from their own FixedUpdate.
 */
#include "loot/DropObject.h"

#include <cmath>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/RemoteCalls.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "frame/depth/StaticY.h"
#include "frame/services/SoundComponents.h"

namespace game {
namespace {

const bool registered = [] {
    engine::RegisterClientRpc("RpcSetLayer", &DropObject::RpcSetLayer);
    return true;
}();

const auto fields = engine::ComponentFields<DropObject>("DropObject")
    .Bool("onlyServer", &DropObject::onlyServer)
    .Text("finalLayer", &DropObject::finalLayer)
    .Float("speedMin", &DropObject::speedMin)
    .Float("speedMax", &DropObject::speedMax)
    .Float("verticalSpeedMin", &DropObject::verticalSpeedMin)
    .Float("verticalSpeedMax", &DropObject::verticalSpeedMax)
    .Float("gravity", &DropObject::gravity)
    .Float("verticalSpeedStartMin", &DropObject::verticalSpeedStartMin)
    .Float("directionMin", &DropObject::directionMin)
    .Float("directionMax", &DropObject::directionMax)
    .Float("angularSpeedMin", &DropObject::angularSpeedMin)
    .Float("angularSpeedMax", &DropObject::angularSpeedMax)
    .Float("bounce_min", &DropObject::bounce_min)
    .Float("bounce_max", &DropObject::bounce_max)
    .Ref("soundMod", &DropObject::soundMod);

// The wall check sweeps a circle this wide along the ground motion.
constexpr float kWallRadius = 0.3f;

// A turn about the screen axis, built directly: it runs for every drop on
// every step.
engine::Quaternion AboutScreenAxis(float degrees) {
    // A quaternion holds the sine and cosine of half the angle: 90 degrees gives about (0, 0,
    // 0.707, 0.707).
    const float half = degrees * engine::Mathf::Deg2Rad * 0.5f;
    return {0, 0, std::sin(half), std::cos(half)};
}

engine::Vector3 TurnInPlane(engine::Vector3 v, float degrees) { return AboutScreenAxis(degrees) * v; }

}  // namespace

void DropObject::Awake() {
    sr = engine::MakeRef(GetComponent<engine::LookRenderer>());
    // The first layer is kept because End may switch to finalLayer; SetDirection puts it back when
    // a pooled object is launched again.
    if (sr) initalLayer = sr->sortingLayerName();
    isNetwork = GetComponent<engine::NetworkIdentity>() != nullptr;
}

void DropObject::SetDirection(engine::Vector3 dir) {
    engine::Random& rnd = world().random();
    speed = rnd.Range(speedMin, speedMax);
    // verticalSpeed changes every step, while verticalSpeedStart remembers how fast the last rise
    // began, so each bounce can be made weaker than the one before.
    verticalSpeedStart = verticalSpeed = rnd.Range(verticalSpeedMin, verticalSpeedMax);
    angle = 0;
    angularSpeed = rnd.Range(angularSpeedMin, angularSpeedMax);
    direction = TurnInPlane(dir, rnd.Range(directionMin, directionMax));
    // The object must already stand at its launch point: from now on the transform is overwritten
    // from this value.
    shadowPosition = transform().position();
    isDropEnd = false;
    if (soundMod) soundMod->Play();
    if (!initalLayer.empty()) SetLayer(initalLayer);
}

void DropObject::SetDirection(engine::Vector3 dir, int yOrder) {
    SetDirection(dir);
    // This order holds until the first landing, when ChangeSortingOrder replaces it.
    if (sr) sr->SetSortingOrder(yOrder);
}

void DropObject::End() {
    isDropEnd = true;
    if (!finalLayer.empty()) SetLayer(finalLayer);
    // DropStep goes on with the rest of its step after this callback, so the handler must leave
    // the object alive.
    if (OnDropEnd) OnDropEnd();
}

void DropObject::FixedUpdate() { DropStep(); }

void DropObject::DropStep() {
    if (!MovesHere() || isDropEnd) return;
    engine::Random& rnd = world().random();
    // Gravity acts before the height changes: a launch at 0.05 rises 0.046 in the first step and
    // 0.042 in the second. A launch speed must therefore exceed gravity's size to leave the ground
    // at all.
    verticalSpeed += gravity;
    casingHeight += verticalSpeed;
    angle += angularSpeed;
    if (casingHeight <= 0) {
        verticalSpeed = 0;
        casingHeight = 0;
        // Starting at 0.05 and losing 0.02 per landing, the bounces start at 0.03 and 0.01; the
        // third landing gives -0.01, which is below verticalSpeedStartMin, and the drop ends.
        verticalSpeedStart -= rnd.Range(bounce_min, bounce_max);
        if (verticalSpeedStart <= verticalSpeedStartMin) {
            End();
        } else {
            angularSpeed = rnd.Range(angularSpeedMin, angularSpeedMax);
            verticalSpeed = verticalSpeedStart;
            speed *= 0.7f;
        }
        ChangeSortingOrder();
    }
    // The angle is this step's turn, not the total, and itself grows: at a steady angularSpeed of
    // 2 the sprite has turned 2, 6 and 12 degrees after three steps.
    transform().SetRotation(transform().rotation() * AboutScreenAxis(angle));

    const engine::Vector2 dir = direction.xy();
    if (speed > 0 && dir.sqrMagnitude() > 0) {
        // The layer mask is looked up once and shared by all drops.
        static const uint32_t walls = engine::Layers::GetMask({"Terrain", "Default"});
        const engine::RaycastHit2D hit = engine::Physics2D::CircleCast(
            shadowPosition.xy(), kWallRadius, dir, speed / 10, {walls, engine::Triggers::Ignore});
        // Only a motion into the surface turns; one already leaving it goes on.
        if (hit && engine::Vector2::Dot(dir, hit.normal) < 0) {
            const engine::Vector2 n = hit.normal;
            // This mirrors the direction in the surface and keeps its length: (1, -1) against a
            // floor with normal (0, 1) has a dot of -1 and becomes (1, 1).
            const engine::Vector2 r = dir - n * (2 * engine::Vector2::Dot(dir, n));
            direction = {r.x, r.y, direction.z};
        }
    }
    // Ground and height are kept apart, so the wall check works on the shadow and not on the
    // raised sprite. A ground y of 1 with height 0.088 is drawn at 1.088.
    shadowPosition = shadowPosition + direction * speed;
    transform().SetPosition(shadowPosition + engine::Vector3{0, casingHeight, 0});
}

void DropObject::ChangeSortingOrder() {
    if (sr) sr->SetSortingOrder(StaticY::OrderOf(transform().position().y));
}

void DropObject::SetLayer(const std::string& layer) {
    // The host's remote call reaches its own copy too. The other branch also serves a guest, which
    // then changes only its own copy.
    if (isNetwork && isServer()) SendRpc("RpcSetLayer", layer);
    else RpcSetLayer(layer);
}

void DropObject::RpcSetLayer(const std::string& layer) {
    if (sr) sr->SetSortingLayerName(layer);
}

void DropObject::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.contacts.empty()) return;
    const engine::Vector2 toContact = collision.contacts[0].point - transform().position().xy();
    // The side is judged by the angle between up and the line to the contact: (0.1, 0.5) is about
    // 11 degrees off and flips y, (0.5, 0.1) about 79 and flips x.
    if (engine::Vector2::Angle(toContact, {0, 1}) < 45) direction.y = -direction.y;
    else direction.x = -direction.x;
    speed *= 0.7f;
    ChangeSortingOrder();
}

}  // namespace game
