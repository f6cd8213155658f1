/*
 * Turns numbers into widths, colours, active flags and text on referenced UI elements. Bars go
 * through SetValue, which waits a frame and then calls the virtual UpdateView. Hearts and shield
 * pips are made from a template by Init, which has to run before anything of them can show; their
 * setters then switch the existing objects on and off. The monument row borrows icons from a pool
 * and hands back the surplus. Values are pushed in by callers, except for the run clock, which
 * reads its own every frame.
 */
#include "hud/HudPieces.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/render/Renderer.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalFunction.h"
#include "frame/StatisticManager.h"
#include "frame/pool/PoolManager.h"
#include "frame/services/SoundComponents.h"
#include "weapons/Weapon.h"

namespace game {

// The result is not clamped: 30 of 20 gives 1.5, so callers can get ratios above 1 or below 0. A
// NaN maximum fails the comparisons in UsableMaximum and ends as 0 as well.
float SafeRatio(float value, float max) {
    if (!UsableMaximum(max) || !std::isfinite(value)) return 0;
    return value / max;
}

namespace {

// The reference is taken by value so that it lives in the coroutine's own frame, and it is tested
// after the wait because the bar may be destroyed meanwhile. Two SetValue calls in one frame start
// two routines, each with its own ratio.
engine::Routine DrawNextFrame(engine::Ref<UITileBar> self, float ratio) {
    co_await engine::NextFrame();
    if (self && self->bar) self->UpdateView(ratio);
}

// An empty name means no template was set, so the loader is not asked.
const engine::Template* FindTemplate(const std::string& name) {
    return name.empty() ? nullptr : engine::Resources::Load(name);
}

}  // namespace

// --- bars ----------------------------------------------------------------------------

void UITileBar::SetValue(float ratio) { GlobalFunction::StartRoutine(DrawNextFrame(engine::MakeRef(this), ratio), true); }

// The parent's width is read at drawing time, so a resize since SetValue counts. A parent 200 wide
// at ratio 0.25 gives a bar 50 wide.
void UITileBar::UpdateView(float ratio) {
    if (!bar || !barParent) return;
    bar->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, barParent->width() * ratio);
}

// An image set by the layout wins; the component's own object is searched only when there is none.
void UIPlayerHUDHpBar::Awake() {
    if (!image) image = engine::MakeRef(GetComponent<engine::UIImage>());
}

// With three colours, ratio 0.5 scales to 1.5, so k is 1 and t is 0.5: halfway between the first
// and second colour. Ratio 1 scales to 3 and both indices clamp to the last colour. Below 1/3 both
// clamp to the first, so the colour stays flat there.
engine::Color UIPlayerHUDHpBar::Blend(const std::vector<engine::Color>& colors, float ratio) {
    if (colors.empty()) return engine::Color::white();
    if (!std::isfinite(ratio)) ratio = 0;
    const int n = static_cast<int>(colors.size());
    // Clamping before the cast keeps the product within what an int can hold, however far off the
    // ratio is.
    const float scaled = n * std::clamp(ratio, -1.0f, 2.0f);
    const int k = static_cast<int>(scaled);  // towards zero
    const float t = scaled - k;
    const engine::Color& a = colors[std::clamp(k - 1, 0, n - 1)];
    const engine::Color& b = colors[std::clamp(k, 0, n - 1)];
    return {a.r * (1 - t) + b.r * t, a.g * (1 - t) + b.g * t, a.b * (1 - t) + b.b * t, a.a * (1 - t) + b.a * t};
}

void UIPlayerHUDHpBar::UpdateView(float ratio) {
    // The base has to run first, since the minimum is applied to the width it has just set. With a
    // parent 400 wide, ratio 0.1 gives 40, which is raised to 73, and ratio 0.5 keeps its 200. A
    // ratio of exactly 0 bypasses the minimum, so an empty bar really is empty.
    UITileBar::UpdateView(ratio);
    if (bar) {
        const float width = ratio == 0 ? 0 : std::max(kMinWidth, bar->width());
        bar->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, width);
    }
    if (image) image->SetColor(Blend(colors, ratio));
    // The dark text colour needs more than half; exactly 0.5 still gives white.
    if (text)
        text->SetColor(ratio > 0.5f ? engine::Color{47 / 255.f, 43 / 255.f, 43 / 255.f, 1} : engine::Color::white());
}

// --- hearts -----------------------------------------------------------------------------

void UIHeart::Init() {
    // Makes repeated calls harmless. After a failed template load the list is still empty, so a
    // later call tries again.
    if (!heartGOs.empty()) return;
    const engine::Template* t = FindTemplate(heartPrefab);
    if (!t) return;  // logged by the loader
    for (int i = 0; i < kHearts; ++i) {
        engine::GameObject* heart = world().Instantiate(*t, &gameObject());
        heart->transform().SetLocalScale({1, 1, 1});
        heartGOs.push_back(engine::MakeRef(heart));
    }
    currentMax = kHearts;
}

// With current 3 and max 5, hearts 0 to 4 are active and hearts 0 to 2 have their fill on. Call it
// after Init: before that there are no hearts to switch, and Init sets currentMax back to 15.
void UIHeart::SetHp(int current, int max) {
    if (max > kHearts) {
        if (gameObject().activeInHierarchy()) engine::Log::Error("上限过大");
        return;
    }
    // Hearts are shown or hidden only when the maximum changes; the fills below are set on every
    // call.
    if (max != currentMax) {
        currentMax = max;
        for (size_t i = 0; i < heartGOs.size(); ++i)
            if (engine::GameObject* h = heartGOs[i].get()) h->SetActive(static_cast<int>(i) < max);
    }
    for (int i = 0; i < currentMax && i < static_cast<int>(heartGOs.size()); ++i)
        if (engine::GameObject* h = heartGOs[i].get())
            if (engine::Transform* fill = h->transform().GetChild(0)) fill->gameObject().SetActive(i < current);
    // Off and on again, so the row lays itself out afresh.
    if (gameObject().activeSelf()) {
        // The activeSelf test matters here: without it, this pair would switch on a row that was
        // hidden on purpose.
        gameObject().SetActive(false);
        gameObject().SetActive(true);
    }
}

// Marks stop at currentMax, so shield points beyond the hearts shown are not drawn. SetHp leaves
// the marks alone.
void UIHeart::SetShield(int current) {
    for (int i = 0; i < currentMax && i < static_cast<int>(heartGOs.size()); ++i)
        if (engine::GameObject* h = heartGOs[i].get())
            if (engine::Transform* mark = h->transform().GetChild(1)) mark->gameObject().SetActive(i < current);
}

// --- shield pips --------------------------------------------------------------------------

void UIPlayerHUDShieldItem::UpdateValue(bool active) {
    isActive = active;
    UpdateView();
}

void UIPlayerHUDShieldItem::UpdateHealSignValue(float value) {
    healValue = value;
    UpdateView();
}

void UIPlayerHUDShieldItem::UpdateView() {
    // A recharging pip has to be visible although it is not full, hence the second condition.
    gameObject().SetActive(isActive || healValue > 0);
    if (okGO) okGO->SetActive(isActive);
    if (fill) fill->SetFillAmount(healValue);
}

void UIPlayerHUDShield::Init() {
    if (!items.empty()) return;
    const engine::Template* t = FindTemplate(itemPrefab);
    if (!t) return;
    for (int i = 0; i < kItems; ++i) {
        engine::GameObject* pip = world().Instantiate(*t, &gameObject());
        pip->transform().SetLocalScale({1, 1, 1});
        auto* item = pip->GetComponent<UIPlayerHUDShieldItem>();
        if (!item) {
            engine::Log::Error("UIPlayerHUDShield: the pip '{}' has no UIPlayerHUDShieldItem", itemPrefab);
            return;
        }
        items.push_back(engine::MakeRef(item));
    }
    // Draws the shield and recharge values that may have been stored before the pips existed.
    UpdateView();
}

void UIPlayerHUDShield::UpdateShield(int value) {
    shield = value;
    UpdateView();
}

void UIPlayerHUDShield::UpdateHealSign(float value) {
    healValue = value;
    UpdateView();
}

// With shield 2 and healValue 0.4, pip 0 shows the fill and the bound becomes 3, so pips 1 and 2
// are full. With nothing recharging, the bound is 2 and pips 0 and 1 are full.
void UIPlayerHUDShield::UpdateView() {
    const bool healing = healValue != 0;
    if (healing && !items.empty() && items[0]) {
        items[0]->UpdateHealSignValue(healValue);
        items[0]->UpdateValue(false);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        // Pip 0 was drawn above; going through it again would mark it full, as 0 is below the
        // raised bound.
        if (i == 0 && healing) continue;
        if (items[i]) items[i]->UpdateValue(static_cast<int>(i) < shield + (healing ? 1 : 0));
    }
}

// --- energy pips ----------------------------------------------------------------------------

void UIPlayerHUDEnergyItem::SetValue(float value) {
    if (!bar) return;
    // Compares with the old fill, so this must come before SetFillAmount. Only the step from below
    // 1 to full sets off the punch and sound; setting 1 again does not.
    if (value >= 1 && bar->fillAmount() < 1) {
        engine::Tweens::PunchScale(transform(), {0.2f, 0.2f, 0.2f}, 0.1f, 10, 1);
        if (maxSoundMod) maxSoundMod->Play();
    }
    bar->SetFillAmount(value);
}

// --- weapon card -------------------------------------------------------------------------------

void UIWeaponInfo::UpdateWeaponInfo(const Weapon& weapon) {
    if (damageText) damageText->SetText(fmt::format("{:.1f}", weapon.damage()));
    // Shows the inverse of the interval: 0.5 gives "2.0".
    if (frequencyText) frequencyText->SetText(fmt::format("{:.1f}", 1 / weapon.AttackInterval()));
    // The cast drops the fraction, so 0.256 shows as 25%.
    if (critText) critText->SetText(fmt::format("{}%", static_cast<int>(weapon.critRate() * 100)));
    if (rangeText) rangeText->SetText(fmt::format("{:.1f}", weapon.range()));
    const int stars = weapon.initalStarRate() + weapon.addStarRate();
    // Dark stars stand for the ones the weapon lacks: at 3 stars, entries 0 to 2 are off and the
    // rest are on.
    for (size_t i = 0; i < darkStarArray.size(); ++i)
        if (engine::GameObject* s = darkStarArray[i].get()) s->SetActive(static_cast<int>(i) >= stars);
    if (nameText) nameText->SetTerm(weapon.keyName);
}

// --- run clock ------------------------------------------------------------------------------------

void UITimer::Update() {
    if (!timeText) return;
    auto* stats = GameManager::GetManager<StatisticManager>();
    if (!stats) return;
    float playTime = 0;
    // GetOnceData fills all four values together; the clock uses only the time.
    int kill = 0, gold = 0, core = 0;
    stats->GetOnceData(playTime, kill, gold, core);
    timeText->SetText(GlobalFunction::TimeToStringSpecial(playTime));
}

// --- monument icons ----------------------------------------------------------------------------------

void UIMonumentBuffList::UpdateMonumentBuffList(const std::vector<int>& ids) {
    PoolManager* pool = PoolManager::SharedInstance();
    const engine::Template* t = FindTemplate(buffItemPrefab);
    // Leaving at the first failure is needed, because the list would not grow and the loop would
    // never end.
    while (pool && t && items.size() < ids.size()) {
        engine::GameObject* go = pool->TakeOutEntity(*t, 1, false);
        auto* image = go ? go->GetComponent<engine::UIImage>() : nullptr;
        if (!image) break;
        go->transform().SetParent(&transform(), false);
        go->transform().SetLocalScale({1, 1, 1});
        items.push_back(engine::MakeRef(image));
    }
    // Surplus icons leave from the front, so the rest move to lower indices and the loop below has
    // to match looks to ids again. A reference whose icon is gone is simply dropped.
    while (items.size() > ids.size()) {
        engine::UIImage* first = items.front().get();
        if (pool && first) pool->PutBackEntity(&first->gameObject());
        items.erase(items.begin());
    }
    // Each icon shows its relic's own look; an id no relic has keeps the
    // icon template's look.
    for (size_t i = 0; i < items.size() && i < ids.size(); ++i)
        if (engine::UIImage* image = items[i].get()) {
            const std::string& look = MonumentLook(ids[i]);
            if (!look.empty() && image->lookName() != look) image->SetLook(look);
        }
    auto* rt = engine::RectTransform::Of(gameObject());
    const float w = rt ? rt->width() : 0;
    // At maxWidth 600, a row 900 wide gets scale 1 and one 600 wide gets 1.5, so the drawn width
    // stops at 900. Without a RectTransform the width counts as 0 and the scale is 1.5.
    const float scale = w > maxWidth ? 1.5f * maxWidth / w : 1.5f;
    transform().SetLocalScale({scale, scale, 1});
}

const std::string& UIMonumentBuffList::MonumentLook(int id) {
    // Empty answers are kept too, so an id without a look is not searched for again. The first
    // call for an id should therefore come once the config and the current world exist.
    if (auto it = lookCache_.find(id); it != lookCache_.end()) return it->second;
    std::string look;
    const auto* data = GameManager::GetManager<DataManager>();
    engine::World* w = engine::World::Current();
    if (data && data->config && w)
        for (const ItemDefine& row : data->config->Item) {
            if (row.ID != id) continue;
            const engine::Template* t = FindTemplate("Item/" + row.Prefab);
            if (!t) break;
            // The look is a setting of the template: read it from a short-lived copy.
            engine::GameObject* go = w->CreateGameObject("MonumentLook");
            // The copy is inactive before the template is built onto it. Its look name goes into a
            // local string, which outlives the copy destroyed below.
            go->SetActive(false);
            t->build(*go);
            if (auto* r = go->GetComponent<engine::LookRenderer>()) look = r->lookName();
            w->Destroy(go);
            break;
        }
    return lookCache_[id] = look;
}

void UIMonumentBuffList::Show() { gameObject().SetActive(true); }
void UIMonumentBuffList::Hide() { gameObject().SetActive(false); }

}  // namespace game
