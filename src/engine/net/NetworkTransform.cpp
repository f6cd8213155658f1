/*
 * Carries an object's pose between host and guests. On the host, LateUpdate copies the transform
 * into the sync values; on a guest, OnDeserialize turns arriving state into the pair older_ and
 * newer_, and Update places the transform between them. Under client authority the owner's
 * LateUpdate sends a command instead, CmdClientPose moves the host's transform, and the host's
 * LateUpdate publishes that pose.
 */
#include "engine/net/NetworkTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkServer.h"

namespace engine {
namespace {

const bool registered = RegisterCommand("CmdClientPose", &NetworkTransform::CmdClientPose);

bool Finite(Vector3 p, Quaternion q) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.x) &&
           std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

bool NetworkTransform::OwnsPose() const { return clientAuthority && hasAuthority() && !isServer(); }

void NetworkTransform::CmdClientPose(Vector3 position, Quaternion rotation) {
    if (!clientAuthority)
        return RefuseCommand("poses of objects the host moves",
                             fmt::format("a pose for '{}' is refused: its host moves it", gameObject().name()));
    // Has to come before the bounds test: a NaN compares false with everything, so fabs(NaN) >
    // poseBound would let it through.
    if (!Finite(position, rotation))
        return RefuseCommand("poses that are not numbers",
                             fmt::format("a pose for '{}' that is not a number is refused", gameObject().name()));
    if (std::fabs(position.x) > poseBound || std::fabs(position.y) > poseBound || std::fabs(position.z) > poseBound)
        return RefuseCommand("poses beyond the world's bounds",
                             fmt::format("a pose for '{}' at ({}, {}, {}) is refused: it lies beyond {} units",
                                         gameObject().name(), position.x, position.y, position.z, poseBound));
    transform().SetPositionAndRotation(position, rotation.normalized());
}

void NetworkTransform::Snap() {
    // With both ends equal, later Update calls blend a pose with itself and the object stays put.
    older_ = newer_;
    if (OwnsPose()) return;  // the owner's own pose rules here
    transform().SetPositionAndRotation(Position(), rotation_.Get());
}

void NetworkTransform::SetInterpolatePosition(bool on) {
    interpolatePosition = on;
    // A host is left out because its sync values are copied from the transform: snapping would put
    // back the pose of the last LateUpdate.
    if (!on && isClient() && !isServer()) Snap();
}

void NetworkTransform::OnStartServer() {
    // The first state carries the pose of the moment of spawning.
    LateUpdate();
    ClearAllDirtyBits();
}

void NetworkTransform::OnStartClient() {
    if (!isServer() && !OwnsPose()) Snap();
}

void NetworkTransform::OnDeserialize(NetworkReader& r, bool initialState) {
    // Runs first, since Position() and rotation_ below must already hold the values just read.
    NetworkBehaviour::OnDeserialize(r, initialState);
    older_ = initialState ? Received{} : newer_;
    newer_ = {world().time().realtimeSinceStartup, Position(), rotation_.Get()};
    if (initialState) older_ = newer_;
}

void NetworkTransform::LateUpdate() {
    if (OwnsPose()) {
        const Vector3 p = transform().position();
        const Quaternion q = transform().rotation();
        const double now = world().time().realtimeSinceStartup;
        if (now - sentAt_ < syncInterval || (sentAny_ && p == sentPosition_ && q == sentRotation_)) return;
        if (SendCommand("CmdClientPose", p, q)) {
            // Noted only after a successful send, so a failed one is tried again next frame.
            sentAt_ = now;
            sentAny_ = true;
            sentPosition_ = p;
            sentRotation_ = q;
        }
        return;
    }
    if (!isServer()) return;
    Vector3 p = transform().position();
    planar_ = Vector2{p.x, p.y};
    depth_ = p.z;
    rotation_ = transform().rotation();
}

void NetworkTransform::Update() {
    if (isServer() || !isClient() || OwnsPose()) return;
    if (!interpolatePosition || Vector3::Distance(older_.position, newer_.position) > snapDistance) {
        Snap();
        return;
    }
    // The gap between the last two poses is the time to the next one: at
    // least one send interval, and a long pause before the newer one (the
    // host stood still) counts as a few.
    const double interval = std::max(double(syncInterval), 1.0 / 240);
    // With syncInterval 0.05, poses that arrived at 10.00 and 10.05 give a gap of 0.05, so at
    // 10.07 t is 0.4. A 2 second pause is cut to 0.2. Once t reaches 1 the object waits at the
    // newer pose.
    double gap = std::clamp(newer_.at - older_.at, interval, 4 * interval);
    float t = float(std::clamp((world().time().realtimeSinceStartup - newer_.at) / gap, 0.0, 1.0));
    transform().SetPositionAndRotation(Vector3::Lerp(older_.position, newer_.position, t),
                                       Quaternion::Nlerp(older_.rotation, newer_.rotation, t));
}

}  // namespace engine
