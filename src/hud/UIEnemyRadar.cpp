/*
 * Runs a small cycle that fades a pointer in and out and keeps it turned towards the closest
 * monster. Update collects the monsters afresh, then either fades out, moves the pointer or
 * advances the clock, depending on isRadarShow. Fade is the one way between hidden and shown, and
 * while it runs isFading holds Update back.
 */
#include "hud/UIEnemyRadar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/UILayout.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITweens.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/camera/CameraController.h"
#include "frame/ports/ICreature.h"

namespace game {
namespace {

// Without a LogicManager the list is empty, which Update treats like a room with nobody alive. The
// pointers are borrowed, so the list is built anew each time and not kept.
std::vector<ICreature*> Monsters() {
    std::vector<ICreature*> out;
    if (const auto* logic = GameManager::GetManager<LogicManager>())
        for (const auto& m : logic->MonsterList())
            if (m) out.push_back(m.get());
    return out;
}

const engine::Camera* MainCamera() {
    const CameraController* controller = CameraController::Main();
    return controller ? controller->MainCamera() : nullptr;
}

engine::Vector3 PositionOf(ICreature* c) {
    engine::GameObject* go = GameObjectOf(c);
    return go ? go->transform().position() : engine::Vector3{};
}

}  // namespace

void UIEnemyRadar::OnEnable() {
    if (canvasGroup) canvasGroup->SetAlpha(0);
    radarTimer = 0;
    isRadarShow = false;
    isFading = false;
}

void UIEnemyRadar::OnDisable() {
    fade_.Kill();
    // Cleared by hand, since Update returns at once while it is set and the fade that would have
    // cleared it has been dropped.
    isFading = false;
}

void UIEnemyRadar::Update() {
    if (isFading) return;
    const std::vector<ICreature*> monsters = Monsters();
    // none_of is true for an empty list as well, so no monsters and only dead ones take the same
    // path.
    if (std::none_of(monsters.begin(), monsters.end(), [](ICreature* m) { return m->IsAlive(); })) {
        Fade(false);
        return;
    }
    const engine::Camera* camera = MainCamera();
    if (isRadarShow) {
        if (AnyInView(monsters, camera)) Fade(false);
        else UpdatePointer(monsters, camera);
        return;
    }
    radarTimer += engine::Time::deltaTime();
    // The clock is not set back while an enemy is in view, so once it has passed popupTime the
    // radar fades in on the first frame with none in view.
    if (radarTimer > popupTime && !AnyInView(monsters, camera)) {
        radarTimer = 0;
        Fade(true);
    }
    // Also runs on the frame that starts the fade-in. Update does nothing during the fade, so the
    // pointer must already be in place.
    UpdatePointer(monsters, camera);
}

bool UIEnemyRadar::AnyInView(const std::vector<ICreature*>& monsters, const engine::Camera* camera) {
    if (!camera) return false;
    const engine::Rect view = camera->viewRect();
    // Written as a negated test so that a NaN size is refused too, along with an empty view that
    // would divide by zero.
    if (!(view.width > 0 && view.height > 0)) return false;
    return std::any_of(monsters.begin(), monsters.end(), [&view](ICreature* m) {
        const engine::Vector3 p = PositionOf(m);
        // Positions become fractions of the view. With view.x at -8 and a width of 16, a monster
        // at 4 gives 0.75 and is inside; one at 8 gives exactly 1 and is outside.
        const float x = (p.x - view.x) / view.width, y = (p.y - view.y) / view.height;
        return x > 0 && x < 1 && y > 0 && y < 1;
    });
}

engine::Vector2 UIEnemyRadar::NearestDirection(const std::vector<ICreature*>& monsters, const engine::Camera* camera) {
    if (!camera || monsters.empty()) return {};
    const engine::Vector3 from = camera->transform().position();
    engine::Vector2 nearest;
    float best = INFINITY;
    for (ICreature* m : monsters) {
        const engine::Vector3 p = PositionOf(m);
        const engine::Vector2 d{p.x - from.x, p.y - from.y};
        // Squared distances are enough to compare, so the root is taken once, for the winner. An
        // offset of (3, 4) gives 25, then a length of 5 and the direction (0.6, 0.8).
        const float distance = d.x * d.x + d.y * d.y;
        if (distance < best) {
            best = distance;
            nearest = d;
        }
    }
    const float length = std::sqrt(best);
    return length > 0 ? engine::Vector2{nearest.x / length, nearest.y / length} : engine::Vector2{};
}

void UIEnemyRadar::UpdatePointer(const std::vector<ICreature*>& monsters, const engine::Camera* camera) {
    const engine::Vector2 d = NearestDirection(monsters, camera);
    // The direction (0.6, 0.8) puts the body at (360, 480) and turns the arrow by about 53
    // degrees. A zero direction puts the body in the centre with the arrow at 0.
    if (main)
        if (engine::RectTransform* rt = engine::RectTransform::Of(main->gameObject()))
            rt->SetAnchoredPosition({d.x * kRadius, d.y * kRadius});
    if (indicator) {
        const float degrees = d.x == 0 && d.y == 0 ? 0 : std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg;
        indicator->transform().SetLocalEulerAngles({0, 0, degrees});
    }
}

void UIEnemyRadar::Fade(bool in) {
    // Without a canvas group there is nothing to animate, so the state changes at once and the
    // cycle still works.
    if (!canvasGroup) {
        isRadarShow = in;
        return;
    }
    isFading = true;
    fade_ = engine::Tweens::Fade(*canvasGroup, in ? 1.0f : 0.0f, kFadeSeconds)
                .OnComplete([self = engine::MakeRef(this), in] {
                    if (!self) return;
                    self->isFading = false;
                    self->isRadarShow = in;
                });
}

namespace {

const engine::UILayoutRegistration radar("UI/UIEnemyRadar", [](engine::UILayout& layout) {
    auto* r = layout.root().AddComponent<UIEnemyRadar>();
    r->main = layout.FindRef<engine::UIImage>("Main");
    r->indicator = layout.FindRef<engine::UIImage>("Main/Indicator");
    r->canvasGroup = layout.FindRef<engine::CanvasGroup>("");
});

}  // namespace
}  // namespace game
