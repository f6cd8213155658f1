/*
 * Works out one length each frame and hands it to the line renderer, the end effect and Length(),
 * so the three agree. A missing renderer or end effect is skipped.
 */
#include "enemies/LaserLine.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/fx/LineRenderer.h"
#include "engine/physics/Physics2D.h"

namespace game {

void LaserLine::Awake() { laser = engine::MakeRef(GetComponent<engine::LineRenderer>()); }

void LaserLine::OnEnable() {
    maxDistance = 100;
    fixedDistance = kRayLength;
}

void LaserLine::LateUpdate() {
    offset += moveRate * engine::Time::deltaTime();
    if (engine::LineRenderer* line = laser.get()) {
        line->textureOffset = offset;
        line->material().SetTextureOffset("_MainTex", {offset, 0});
    }

    const engine::Vector3 right = transform().right();
    const engine::Vector2 dir = right.xy();
    float length = maxDistance;
    // An exact comparison works because the ray mode is set by assigning this same constant.
    if (fixedDistance != kRayLength) {
        length = fixedDistance;
    } else {
        const engine::Vector2 from = transform().position().xy() + dir * kRayStart;
        const engine::QueryFilter walls{engine::Layers::GetMask({"Default", "Terrain"})};
        const engine::RaycastHit2D hit = engine::Physics2D::Raycast(from, dir, maxDistance, walls);
        if (hit && hit.distance < maxDistance) length = hit.distance;
    }
    length_ = length;

    if (engine::LineRenderer* line = laser.get()) {
        // The far end is point 1, so the line needs two points before it can be set.
        if (line->positionCount() < 2) line->SetPositionCount(2);
        line->SetPosition(1, {length, 0, 0});
    }
    if (engine::GameObject* end = aimParticle.get()) {
        // With a longest length of 100, a wall at 60 hides the effect and an open ray shows it; a
        // fixed length of 40 hides it as well.
        end->SetActive(std::abs(length - maxDistance) < 0.1f);
        end->transform().SetPosition(transform().position() + transform().rotation() * engine::Vector3{length, 0, 0});
    }
}

}  // namespace game
