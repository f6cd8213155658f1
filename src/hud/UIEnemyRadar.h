#pragma once
// Points towards the nearest enemy while none is in view. It is the keyed
// window "UIEnemyRader" ("UI/UIEnemyRadar"), opened while a room's enemy
// waves run; it takes no menu input and never joins the window stack. After
// popupTime seconds without an enemy on screen it fades in and follows the
// nearest one; it fades out once any enters the view or none is left.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class CanvasGroup;
class UIImage;
}  // namespace engine

namespace game {

class ICreature;

class UIEnemyRadar : public engine::Component {
public:
    static constexpr float kRadius = 600;       // canvas units from the screen centre to the body
    static constexpr float kFadeSeconds = 0.5f;  // game time

    engine::Ref<engine::UIImage> main;       // the body, moved on a circle around the screen centre
    engine::Ref<engine::UIImage> indicator;  // the arrow, turned towards the enemy
    float popupTime = 6;
    float radarTimer = 0;
    bool isRadarShow = false;
    bool isFading = false;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    // Hooks: OnEnable starts hidden with the clock at 0 (each opening);
    // OnDisable drops a fade still running; Update runs the cycle on game time.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The main camera's view: some listed monster strictly inside it.
    static bool AnyInView(const std::vector<ICreature*>& monsters, const engine::Camera* camera);
    // The unit direction from the camera to the nearest listed monster (the
    // first of equals); zero without monsters or camera.
    static engine::Vector2 NearestDirection(const std::vector<ICreature*>& monsters, const engine::Camera* camera);

private:
    void Fade(bool in);
    void UpdatePointer(const std::vector<ICreature*>& monsters, const engine::Camera* camera);
    engine::Tween fade_;
};

}  // namespace game
