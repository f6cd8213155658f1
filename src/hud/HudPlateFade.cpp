/*
 * Fades a HUD plate while a living creature's centre projects onto it. Each LateUpdate gathers the
 * screen points, AnyUnder tests them against the plate, and the canvas group's alpha moves one
 * limited step towards its goal. Group finds that canvas group or adds it, so the layout need not
 * supply one.
 */
#include "hud/HudPlateFade.h"

#include <algorithm>
#include <vector>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/ICreature.h"
#include "frame/ports/IPlayerObject.h"

namespace game {
namespace {

const auto fields = engine::ComponentFields<HudPlateFade>("HudPlateFade")
    .Float("hiddenAlpha", &HudPlateFade::hiddenAlpha)
    .Float("fadeSeconds", &HudPlateFade::fadeSeconds)
    .Float("margin", &HudPlateFade::margin);

}  // namespace

void HudPlateFade::Awake() { Group(); }

engine::CanvasGroup* HudPlateFade::Group() {
    engine::CanvasGroup* g = GetComponent<engine::CanvasGroup>();
    return g ? g : gameObject().AddComponent<engine::CanvasGroup>();
}

// Edges count as inside: a plate at x 100, 200 wide, with margin 32 covers 68 to 332.
bool HudPlateFade::AnyUnder(const engine::Rect& plate, const std::vector<engine::Vector2>& points, float margin) {
    return std::any_of(points.begin(), points.end(), [&](engine::Vector2 p) {
        return p.x >= plate.x - margin && p.x <= plate.x + plate.width + margin && p.y >= plate.y - margin &&
               p.y <= plate.y + plate.height + margin;
    });
}

void HudPlateFade::LateUpdate() {
    engine::CanvasGroup* group = Group();
    const engine::RectTransform* rt = engine::RectTransform::Of(gameObject());
    const engine::Camera* camera = engine::Camera::main();
    const LogicManager* logic = GameManager::GetManager<LogicManager>();
    std::vector<engine::Vector2> points;
    // Without a camera or logic manager the list stays empty, so the plate returns to full alpha.
    if (rt && camera && logic) {
        auto add = [&](const ICreature* c) {
            if (c && c->IsAlive()) points.push_back(camera->WorldToScreenPoint(c->Center().position()));
        };
        for (const engine::Ref<ICreature>& m : logic->MonsterList()) add(m.get());
        for (const IPlayerObject* p : logic->GetPlayerCreatures()) add(p);
    }
    const bool under = rt && AnyUnder(rt->screenRect(), points, margin);
    const float goal = under ? std::clamp(hiddenAlpha, 0.0f, 1.0f) : 1.0f;
    // The step spreads the whole alpha range over fadeSeconds: from 1 to 0.3 in 0.2 s, a 0.02 s
    // frame moves 0.07. The floor on the divisor avoids dividing by zero.
    const float step = (1 - std::clamp(hiddenAlpha, 0.0f, 1.0f)) * engine::Time::unscaledDeltaTime() /
                       std::max(fadeSeconds, 1e-3f);
    const float a = group->alpha();
    group->SetAlpha(a < goal ? std::min(goal, a + step) : std::max(goal, a - step));
}

}  // namespace game
