/*
 * Turns a creature's health and shield signals into the widths of two images, and makes such bars
 * on request. MakeBossBar copies a layout, finds the UIBossHp that BuildBar put on it and hands it
 * the creature through SetBoss; from then on each signal runs through FillRatio and BarWidth to an
 * image. The bar polls its target in Update and destroys its own object, while OnDestroy cuts the
 * links. Static objects at the end register the layouts and install the hooks through which spawn
 * points and leaders ask for a bar.
 */
#include "hud/UIBossHp.h"

#include <cmath>

#include "creatures/CreatureObject.h"
#include "creatures/LeaderObjectAddon.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/scene/UILayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "level/rooms/EnemySpawn.h"

namespace game {
namespace {

// A boss without a shield sends a maximum of 0, and a broken value may be
// infinite or NaN: both read as an empty bar rather than a width that
// cannot be drawn.
float FillRatio(float current, float max) {
    // The finite test comes first because NaN fails every comparison: max <= 0 alone would let a
    // NaN maximum through to the division.
    if (!std::isfinite(current) || !std::isfinite(max) || max <= 0) return 0;
    return current / max;
}

// Only the width changes; the height is read back from the image, so the layout keeps control of
// it.
void SetWidth(engine::UIImage& image, float width) {
    if (auto* rt = engine::RectTransform::Of(image.gameObject()))
        rt->SetSize({width, rt->height()});
}

}  // namespace

void UIBossHp::SetBoss(CreatureObject* boss) {
    // Rebinding first drops the links to the previous creature, so a bar never follows two at
    // once. With a null boss the bar stays unbound, and Update then leaves it alone.
    Unbind();
    target = engine::MakeRef(boss);
    if (!boss) return;
    bound_ = true;
    // The lambdas hold a bare this pointer, so these links must be cut before the bar goes away;
    // Unbind does that from OnDestroy.
    hpLink_ = boss->OnHPChanged.Connect([this](float c, float m) { OnHpChanged(c, m); });
    shieldLink_ = boss->OnShieldChanged.Connect([this](float c, float m) { OnShieldChanged(c, m); });
}

void UIBossHp::Unbind() {
    // A creature that is already gone took its signals with it, so there is nothing left to
    // disconnect.
    if (CreatureObject* t = target.get()) {
        t->OnHPChanged.Disconnect(hpLink_);
        t->OnShieldChanged.Disconnect(shieldLink_);
    }
    target = {};
    bound_ = false;
}

void UIBossHp::Start() {
    if (!curCanvas) curCanvas = engine::MakeRef(GetComponent<engine::UICanvas>());
    TakeFullWidth();
    EventDispatcher& d = EventDispatcher::Instance();
    onPause_ = d.AddListener(this, &UIBossHp::OnGamePause);
    onResume_ = d.AddListener(this, &UIBossHp::OnGameResume);
    onGameOver_ = d.AddListener(this, &UIBossHp::OnGameOver);
    onTestHide_ = d.AddListener(this, &UIBossHp::OnUITestHide);
}

void UIBossHp::TakeFullWidth() {
    if (!hpBar) return;
    if (auto* rt = engine::RectTransform::Of(hpBar->gameObject())) hpWidthMax = rt->width();
}

// The bound_ flag tells a bar that never had a creature, which stays, from one whose creature has
// vanished, which goes. An empty target alone could not tell them apart.
void UIBossHp::Update() {
    // A creature whose object went away counts as dead too.
    if (bound_ && (!target || !target->isAlive.Get())) world().Destroy(&gameObject());
}

void UIBossHp::OnDestroy() {
    onPause_.Reset();
    onResume_.Reset();
    onGameOver_.Reset();
    onTestHide_.Reset();
    Unbind();
}

float UIBossHp::BarWidth(float current, float max) {
    // A width of 0 means the full width has not been measured yet, as when a signal arrives before
    // Start.
    if (hpWidthMax == 0) TakeFullWidth();
    // Both bars scale against the health bar's full width. With a full width of 400, 25 of 100
    // gives 100 units, while 10 of 100 gives 40 and is raised to kMinWidth, 80.
    return engine::Mathf::Clamp(FillRatio(current, max) * hpWidthMax, kMinWidth, hpWidthMax);
}

void UIBossHp::OnHpChanged(float current, float max) {
    if (hpBar) SetWidth(*hpBar, BarWidth(current, max));
}

void UIBossHp::OnShieldChanged(float current, float max) {
    if (!shieldBar) return;
    SetWidth(*shieldBar, BarWidth(current, max));
    // The clamp would leave an empty shield 80 units wide, so the object is switched off by the
    // unclamped ratio instead, and comes back once the shield is above 0.
    shieldBar->gameObject().SetActive(FillRatio(current, max) > 0);
}

void UIBossHp::OnGamePause(const GamePauseEvent&) {
    // Only the canvas drawing is switched. The object stays active, so widths set in the meantime
    // are right when it is drawn again.
    if (curCanvas) curCanvas->SetDrawEnabled(false);
}

void UIBossHp::OnGameResume(const GameResumeEvent&) {
    if (curCanvas) curCanvas->SetDrawEnabled(true);
}

void UIBossHp::OnGameOver(const GameOverEvent&) { world().Destroy(&gameObject()); }

void UIBossHp::OnUITestHide(const UITestHideEvent& e) {
    if (curCanvas) curCanvas->SetDrawEnabled(!e.isHide);
}

UIBossHp* MakeBossBar(const char* layout, CreatureObject& creature) {
    const engine::Template* t = engine::Resources::Load(layout);
    engine::GameObject* go = t ? creature.world().Instantiate(*t) : nullptr;
    UIBossHp* bar = go ? go->GetComponent<UIBossHp>() : nullptr;
    // One branch covers a missing layout, a failed copy and a copy without the component; in the
    // last case the useless copy is destroyed rather than left on screen.
    if (!bar) {
        engine::Log::Error("{}: no health bar from '{}'", creature.gameObject().name(), layout);
        if (go) creature.world().Destroy(go);
        return nullptr;
    }
    bar->SetBoss(&creature);
    return bar;
}

UIBossHp* HpBarAddon::Active() {
    auto* creature = GetComponent<CreatureObject>();
    if (!creature) {
        engine::Log::Error("{}: HpBarAddon needs a creature on its object", gameObject().name());
        return nullptr;
    }
    return MakeBossBar("UI/UIMiniBossHp", *creature);
}

namespace {

void BuildBar(engine::UILayout& layout) {
    auto* bar = layout.root().AddComponent<UIBossHp>();
    bar->curCanvas = engine::MakeRef(layout.root().GetComponent<engine::UICanvas>());
    bar->hpBar = layout.FindRef<engine::UIImage>("Frame/Hp");
    bar->shieldBar = layout.FindRef<engine::UIImage>("Frame/Shield");
}

const engine::UILayoutRegistration bossBar("UI/UIBossHp_mobile", BuildBar);
const engine::UILayoutRegistration miniBossBar("UI/UIMiniBossHp", BuildBar);
const auto hpBarAddonFields = engine::ComponentFields<HpBarAddon>("HpBarAddon");
// The final level's spawn points give their enemies this bar.
const auto finalSpawnBar = EnemySpawnFinal::SetMiniBossBarHook([](engine::GameObject& enemy) {
    auto* addon = enemy.GetComponent<HpBarAddon>();
    // The addon is added only when the enemy lacks one, so a prefab that already carries it does
    // not end up with two.
    if (!addon) addon = enemy.AddComponent<HpBarAddon>();
    addon->Active();
});
// Leaders show the boss bar on every peer once activated; the spawn points
// activate a leader made with a bar.
const auto leaderBar = LeaderObjectAddon::SetBarMaker([](CreatureObject& leader) {
    MakeBossBar("UI/UIBossHp_mobile", leader);
});
const auto spawnedLeaderBar = EnemySpawn::SetLeaderBarHook([](engine::GameObject& enemy) {
    if (auto* addon = enemy.GetComponent<LeaderObjectAddon>()) addon->Active();
});

}  // namespace
}  // namespace game
