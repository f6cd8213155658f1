#pragma once
// An orthographic 2D camera. The view is centred on the camera's position;
// orthographicSize is half the visible height in world units, divided by
// zoom. Screen points: origin top left, y down (as the mouse reports them).
// The view follows the camera's drawn pose, so a camera carried by an
// interpolated object moves as smoothly as what it shows.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5;
    float zoom = 1;
    Color backgroundColor{0.09f, 0.10f, 0.13f, 1};

    // The current world's main camera: the first enabled camera on an
    // object tagged "MainCamera", else the first enabled camera; nullptr if none.
    static Camera* main();

    // Half the visible height in world units, after zoom.
    float viewHalfHeight() const;
    // Screen points per world unit.
    float pointsPerUnit() const;
    // The visible world rectangle.
    Rect viewRect() const;
    Vector2 WorldToScreenPoint(Vector3 world) const;
    // The world point under a screen point, at the camera's plane (z 0).
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    // World to screen points, as a transform.
    Transform2D WorldToScreen() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
