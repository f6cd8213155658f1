#include "engine/net/NetworkTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

void NetworkTransform::Snap() {
    transform().SetPositionAndRotation(position_.Get(), rotation_.Get());
}

void NetworkTransform::SetInterpolatePosition(bool on) {
    interpolatePosition = on;
    if (!on && isClient() && !isServer()) Snap();
}

void NetworkTransform::OnStartServer() {
    // The first state carries the pose of the moment of spawning.
    position_ = transform().position();
    rotation_ = transform().rotation();
    ClearAllDirtyBits();
}

void NetworkTransform::OnStartClient() {
    if (!isServer()) Snap();
}

void NetworkTransform::LateUpdate() {
    if (!isServer()) return;
    position_ = transform().position();
    rotation_ = transform().rotation();
}

void NetworkTransform::Update() {
    if (isServer() || !isClient()) return;
    Vector3 target = position_.Get();
    Vector3 now = transform().position();
    if (!interpolatePosition || Vector3::Distance(now, target) > snapDistance) {
        Snap();
        return;
    }
    float t = 1.0f - std::exp(-smoothing * Time::unscaledDeltaTime());
    transform().SetPositionAndRotation(Vector3::Lerp(now, target, t), rotation_.Get());
}

}  // namespace engine
