/*
 * Converts between world units and screen points around the camera's drawn position. The height
 * comes from orthographicSize and zoom, the width from the screen's proportions, so results follow
 * the RenderSystem's current screen size.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Camera* Camera::main() {
    World* w = World::Current();
    return w ? w->Singleton<RenderSystem>().mainCamera() : nullptr;
}

// The floors keep the result positive and the division defined at zoom 0. Size 5 at zoom 2 gives
// 2.5.
float Camera::viewHalfHeight() const { return std::max(orthographicSize, 1e-3f) / std::max(zoom, 1e-3f); }

float Camera::pointsPerUnit() const {
    return world().Singleton<RenderSystem>().screenSize().y / (2.0f * viewHalfHeight());
}

// The negative y scale turns world up into screen down. On an 800 by 600 screen with half height
// 5, k is 60; with the camera at the origin, (1, 1) lands on (460, 240).
Transform2D Camera::WorldToScreen() const {
    Vector2 screen = world().Singleton<RenderSystem>().screenSize();
    float k = screen.y / (2.0f * viewHalfHeight());
    Vector3 c = transform().drawnPosition();
    return {k, 0, 0, -k, screen.x * 0.5f - c.x * k, screen.y * 0.5f + c.y * k};
}

Rect Camera::viewRect() const {
    Vector2 screen = world().Singleton<RenderSystem>().screenSize();
    float h = viewHalfHeight(), w = h * screen.x / std::max(screen.y, 1.0f);
    Vector3 c = transform().drawnPosition();
    return {c.x - w, c.y - h, 2 * w, 2 * h};
}

Vector2 Camera::WorldToScreenPoint(Vector3 p) const { return WorldToScreen().Apply({p.x, p.y}); }

Vector3 Camera::ScreenToWorldPoint(Vector2 s) const {
    Vector2 w = WorldToScreen().Inverse().Apply(s);
    return {w.x, w.y, 0};
}

void Camera::OnEnable() { world().Singleton<RenderSystem>().Add(*this); }
void Camera::OnDisable() { world().Singleton<RenderSystem>().Remove(*this); }

}  // namespace engine
