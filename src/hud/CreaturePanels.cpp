/*
 * Runs the damage numbers, reload bars, charge bars and dodge gauge that float over creatures. A
 * panel call takes an item from the object pool, or finds the one already recorded for its key,
 * and starts it; from then on the item's own Update moves it along. Reload and charge items go
 * back through the shared PutBack helper, whose handler removes them from their panel's map.
 * Number items set no handler, so their panel drops returned ones the next time it prunes its
 * list. A charge bar stays out until its owner ends it, and that call returns the level reached.
 */
#include "hud/CreaturePanels.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "creatures/CreatureObject.h"
#include "engine/animator/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/GlobalFunction.h"
#include "frame/LogicManager.h"
#include "frame/ports/IHBPlayer.h"
#include "frame/ports/IPlayerObject.h"
#include "frame/effects/Followers.h"
#include "frame/pool/PoolManager.h"
#include "player/PlayerObject.h"

namespace game {
namespace {

// Calls SetActive only on a real change, so it can be used every frame, as the charge bar does for
// its display. A missing object is ignored.
void SetShown(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// What a panel needs to take its items: the template, and whether its
// being broken was told already (once a panel, not once a hit).
struct ItemSource {
    // Both references point at the panel's own members, so an ItemSource must not outlive the
    // panel. Through them, setting the flag in TakeOutItem marks the panel itself, even though the
    // struct is passed as const.
    const std::string& prefab;
    bool& logged;
    const char* who;
    const char* itemClass;
};

// An item of the panel's template out of the object pool, under the panel at
// scale 1; nothing when the template or its component is missing (logged once).
template <class T>
T* TakeOutItem(const ItemSource& from, engine::Component& panel) {
    PoolManager* pool = PoolManager::SharedInstance();
    // A missing pool returns before the flag is touched, so items can still appear once a pool
    // exists.
    if (!pool || from.logged) return nullptr;  // a broken template stays broken
    const engine::Template* t = from.prefab.empty() ? nullptr : engine::Resources::Load(from.prefab);
    engine::GameObject* go = t ? pool->TakeOutEntity(*t, 1, false) : nullptr;
    T* item = go ? go->GetComponent<T>() : nullptr;
    if (!item) {
        // An entity without the wanted component still came out of the pool, so it is handed back
        // rather than left lying in the scene.
        if (go) pool->PutBackEntity(go);
        if (!std::exchange(from.logged, true))
            engine::Log::Error("{}: the item template '{}' is missing or has no {}; nothing is shown", from.who,
                               from.prefab, from.itemClass);
        return nullptr;
    }
    go->transform().SetParent(&panel.transform(), false);
    // Pooled items are reused, so the scale is set on every take-out and not just on the first.
    go->transform().SetLocalScale({1, 1, 1});
    return item;
}

// The key's item in the map, or a new one out of the pool recorded under
// the key until it goes back.
template <class T, class K>
T* ItemFor(std::map<K, engine::Ref<T>>& items, K key, const ItemSource& from, engine::Component& panel) {
    // An entry whose reference has gone empty counts as absent; the new item then overwrites it
    // below.
    if (auto it = items.find(key); it != items.end() && it->second) return it->second.get();
    T* item = TakeOutItem<T>(from, panel);
    if (!item) return nullptr;
    items[key] = engine::MakeRef(item);
    // The handler keeps the map by reference and the key by value. The map must therefore still
    // exist when the item goes back, and the erase invalidates iterators to this entry.
    item->OnPutBack = [&items, key] { items.erase(key); };
    return item;
}

void PutBack(engine::Component& item, std::function<void()>& onPutBack) {
    if (PoolManager* pool = PoolManager::SharedInstance()) pool->PutBackEntity(&item.gameObject());
    else item.gameObject().SetActive(false);
    // Cleared before the call, so a handler that takes the item again keeps its new one.
    if (auto call = std::exchange(onPutBack, nullptr)) call();
}

// Hangs the item over the creature: at its centre with its bar offset.
void FollowCreature(ICreature* creature, engine::GameObject& item) {
    if (auto* c = dynamic_cast<CreatureObject*>(creature)) {
        c->AttachFollowUI(&item);
        return;
    }
    // A pooled item may already carry a follower from an earlier use, so that one is retargeted
    // instead of adding a second.
    auto* follow = item.GetComponent<FollowTarget>();
    if (!follow) follow = item.AddComponent<FollowTarget>();
    follow->SetTarget(&creature->Center());
}

}  // namespace

std::optional<engine::Color> HurtNumberColor(DamageAttribute attribute) {
    auto bytes = [](int r, int g, int b) { return engine::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1}; };
    switch (attribute) {
        case DamageAttribute::Normal: return bytes(30, 30, 30);
        case DamageAttribute::Fire: return bytes(255, 0, 0);
        case DamageAttribute::Ice: return bytes(50, 145, 255);
        case DamageAttribute::Poison: return bytes(231, 27, 208);
        default: return std::nullopt;
    }
}

// Shows 2.5 as "2" and 3.5 as "4". The value is whole before it is formatted, so the format does
// not round it a second time.
std::string HurtNumberText(float num) {
    // nearbyint keeps the default rounding mode: halves go to the even neighbour.
    return fmt::format("{:.0f}", std::nearbyint(num));
}

// --- damage numbers -----------------------------------------------------------------------------------

void PanelHurtNumberItem::Awake() {
    if (!animator) animator = engine::MakeRef(GetComponent<engine::Animator>());
    canvas = engine::MakeRef(GetComponent<engine::UICanvas>());
    // Read once, so ShowNext always sets the order relative to the original value and reuse never
    // makes it creep upwards.
    if (canvas) baseOrder = canvas->sortOrder();
}

void PanelHurtNumberItem::Push(engine::Vector3 position, float num, bool isCrit, DamageAttribute attribute) {
    datas.push_back({position, num, isCrit, attribute});
}

// An idle item shows its first queued number at once, whatever the timer still holds from an
// earlier use, because ShowNext resets it. With more queued, the next follows after minDuration;
// with none, the item goes back after maxDuration.
void PanelHurtNumberItem::Update() {
    if (!isShowing && !datas.empty()) ShowNext();
    showTimer += engine::Time::deltaTime();
    if (showTimer > maxDuration && datas.empty()) {
        PutBack();
        return;
    }
    if (showTimer > minDuration && !datas.empty()) ShowNext();
}

void PanelHurtNumberItem::ShowNext() {
    showTimer = 0;
    // Copied, because the erase on the next line removes the element it came from.
    const HurtNumberData d = datas.front();
    datas.erase(datas.begin());
    // Off and on again: the animation starts over.
    gameObject().SetActive(false);
    gameObject().SetActive(true);
    // The random shift comes before PlaceNumber, so the overlap checks see the point that will
    // really be used.
    const engine::Vector3 at = d.pos + GlobalFunction::GetRandomOffset(0, 0.4f);
    transform().SetPosition(panel ? panel->PlaceNumber(at, *this) : at);
    engine::UIText* shown = d.isCrit ? textCrit.get() : text.get();
    engine::UIText* hidden = d.isCrit ? text.get() : textCrit.get();
    if (hidden && hidden->gameObject().activeSelf()) hidden->gameObject().SetActive(false);
    if (shown) {
        if (!shown->gameObject().activeSelf()) shown->gameObject().SetActive(true);
        shown->SetText(HurtNumberText(d.num));
        // The size grows with the damage up to a cap: a normal 20 gets size 70 and a critical 20
        // gets 90. Both reach their caps, 100 and 120, at 50 damage.
        shown->SetFontSize(d.isCrit ? std::min(120.0f, d.num + 70) : std::min(100.0f, d.num + 50));
    }
    if (d.isCrit) {
        if (animator) animator->Play("numberXL_Out");
        transform().SetAsFirstSibling();
        // Each number is a canvas of its own: its order does what the siblings' would.
        if (canvas) canvas->SetSortOrder(baseOrder);
    } else {
        if (animator) animator->Play("numberOut");
        transform().SetAsLastSibling();
        if (canvas) canvas->SetSortOrder(baseOrder + 1);
        // Only normal numbers are tinted by attribute; the critical text keeps its own colour.
        if (auto c = HurtNumberColor(d.attribute); c && text) text->SetColor(*c);
    }
    isShowing = true;
}

void PanelHurtNumberItem::PutBack() {
    isShowing = false;
    game::PutBack(*this, OnPutBack);
}

// Items do not tell this panel when they go back, so the list is cleaned here before it is counted
// or handed out. PlaceNumber does not prune and instead skips entries that are not showing.
void PanelHurtNumber::Prune() {
    // An item that went back to the pool is off; one the pool handed out
    // again elsewhere is under another parent.
    std::erase_if(alive_, [this](const engine::Ref<PanelHurtNumberItem>& r) {
        return !r || !r->gameObject().activeSelf() || r->transform().parent() != &transform();
    });
}

std::vector<PanelHurtNumberItem*> PanelHurtNumber::Alive() {
    Prune();
    std::vector<PanelHurtNumberItem*> out;
    for (const auto& r : alive_) out.push_back(r.get());
    return out;
}

void PanelHurtNumber::Push(int /*creatureId*/, engine::Vector3 position, float num, bool isCrit,
                           DamageAttribute attribute) {
    Prune();
    PanelHurtNumberItem* item = nullptr;
    // The max with 1 keeps a zero or negative maxAlive from reaching front() on an empty list.
    if (int(alive_.size()) >= std::max(1, maxAlive)) {
        // Full: the oldest number gives way to the new one, in the same item.
        item = alive_.front().get();
        alive_.pop_front();
        item->datas.clear();
        // Makes the item look idle, so its next Update shows the new number without waiting out
        // minDuration, and PlaceNumber ignores its old position meanwhile.
        item->isShowing = false;
    } else {
        const ItemSource from{itemPrefab, itemLogged, "PanelHurtNumber", "PanelHurtNumberItem"};
        item = TakeOutItem<PanelHurtNumberItem>(from, *this);
        if (!item) return;
        item->panel = engine::MakeRef(this);
    }
    // A reused item also joins at the back, which keeps the list ordered from oldest to newest.
    alive_.push_back(engine::MakeRef(item));
    item->Push(position, num, isCrit, attribute);
}

engine::Vector3 PanelHurtNumber::PlaceNumber(engine::Vector3 at, const PanelHurtNumberItem& self) const {
    // Above a player's figure rather than over it.
    if (LogicManager* logic = GameManager::GetManager<LogicManager>())
        for (const auto& p : logic->GetPlayers()) {
            IPlayerObject* player = p ? p->Creature() : nullptr;
            if (!player) continue;
            const engine::Vector3 c = player->Center().position();
            // With a player centred at y 2, the blocked band runs from 1.3 to 3.3. A number at 1.5
            // and less than 0.7 to the side is lifted to 3.3, while one at 1.2 stays.
            if (std::fabs(at.x - c.x) < kNumberWidth && at.y > c.y - kPlayerBelow && at.y < c.y + kPlayerAbove)
                at.y = c.y + kPlayerAbove;
        }
    // Up past the numbers that have just come up in its place.
    for (int round = 0; round < kMaxStack; ++round) {
        // One pass is not enough, since rising past one number can land on another already
        // checked. With numbers at 1.45 and 1.0 in list order, a new one at 0.8 first goes to
        // 1.45, and the second round lifts it to 1.9. After kMaxStack rounds the place is accepted
        // even if it still overlaps.
        bool moved = false;
        for (const auto& r : alive_) {
            const PanelHurtNumberItem* other = r.get();
            if (!other || other == &self || !other->isShowing || other->showTimer >= kStackTime) continue;
            const engine::Vector3 q = other->transform().position();
            if (std::fabs(at.x - q.x) < kNumberWidth && std::fabs(at.y - q.y) < kStackStep) {
                at.y = q.y + kStackStep;
                moved = true;
            }
        }
        if (!moved) break;
    }
    return at;
}

// --- reload bars -------------------------------------------------------------------------------------

void ReloadTip::StartReload(float newDuration) {
    SetShown(reloadShell, true);
    SetShown(reloadingTip, true);
    duration = newDuration;
    timer = 0;
    isReloading = true;
    isReloadOver = false;
    UpdateReloadBar(0);
}

void ReloadTip::UpdateReloadBar(float ratio) {
    // Clamping would let a NaN through to the width, so a ratio that is not finite counts as a
    // full bar. Otherwise a ratio of 0.5 gives a width of 60.
    if (!std::isfinite(ratio)) ratio = 1;
    if (reloadBar)
        reloadBar->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal,
                                             kMinWidth + (kFullWidth - kMinWidth) * std::clamp(ratio, 0.0f, 1.0f));
}

void ReloadTip::Update() {
    if (!isReloading) return;
    timer += engine::Time::deltaTime();
    // A reload of no length is done at once.
    UpdateReloadBar(duration > 0 ? timer / duration : 1);
    // The timer runs on past the duration, so the flag keeps the tween to one start. A 1.5 s
    // reload fires it at 1.5 s and returns the bar at about 1.8 s.
    if (!isReloadOver && timer >= duration) {
        isReloadOver = true;
        SetShown(reloadingTip, false);
        if (dtAnimation) dtAnimation->Restart();
    }
    if (timer >= duration + kLinger) EndReload();
}

// Reached from Update after the linger, or early through EndReloadBar, in which case the
// completion tween may not have played.
void ReloadTip::EndReload() {
    isReloading = false;
    SetShown(reloadShell, false);
    game::PutBack(*this, OnPutBack);
}

void PanelReloadTip::ShowReloadBar(ICreature* creature, float duration) {
    if (!creature) return;
    ReloadTip* tip = ItemFor(panels, creature, {itemPrefab, itemLogged, "PanelReloadTip", "ReloadTip"}, *this);
    if (!tip) return;
    FollowCreature(creature, tip->gameObject());
    tip->StartReload(duration);
}

void PanelReloadTip::EndReloadBar(ICreature* creature) {
    auto it = panels.find(creature);
    if (it == panels.end()) return;
    // A copy, because EndReload erases this map entry through the handler, after which the
    // iterator is no longer valid.
    engine::Ref<ReloadTip> tip = it->second;
    if (tip) tip->EndReload();
    else panels.erase(it);
}

// --- charge bars -------------------------------------------------------------------------------------

void AccumulatorBar::ShowLevelMark(int level, bool on) {
    if (level >= 0 && level < static_cast<int>(levels.size())) SetShown(levels[level], on);
}

void AccumulatorBar::Reset() {
    gameObject().SetActive(false);
    // Undoes the pause that a full charge leaves on the tween.
    if (chargeTween) chargeTween->Play();
    SetShown(fullDisplay, false);
    if (slider) slider->SetFillAmount(0);
    currentLevel = 0;
    timer = 0;
    SetShown(display, false);
    for (const auto& mark : levels) SetShown(mark, false);
    SetShown(fx, true);
}

void AccumulatorBar::Begin(float maxTime, int newMaxLevel, bool newIsDisplay) {
    isDisplay = newIsDisplay;
    Reset();
    // Switched on only after Reset, so the bar does not come up with the marks or fill of its
    // previous charge.
    gameObject().SetActive(true);
    maxLevel = newMaxLevel;
    // A 2 s charge with 4 levels gives 0.5 s per level and a pitch of 2, the number of levels per
    // second. With no levels, Update returns at once and the charge stays at level 0.
    maxTimeEachLevel = newMaxLevel > 0 ? maxTime / static_cast<float>(newMaxLevel) : 0;
    if (audioSource && maxTime > 0) audioSource->pitch = static_cast<float>(newMaxLevel) / maxTime;
}

void AccumulatorBar::Update() {
    if (currentLevel >= maxLevel) return;
    timer += engine::Time::deltaTime();
    // A charge of no length fills a level each frame.
    const float fill =
        maxTimeEachLevel > 0 ? (timer - maxTimeEachLevel * static_cast<float>(currentLevel)) / maxTimeEachLevel : 1;
    if (slider) slider->SetFillAmount(std::min(fill, 1.0f));
    // At most one level is gained per frame. The timer is never reset between levels, so time left
    // over from a long frame counts towards the next: at 1.2 s with 0.5 s levels, a bar still at
    // level 0 reaches level 2 over two frames.
    if (fill >= 1) {
        ShowLevelMark(currentLevel, false);
        ++currentLevel;
        ShowLevelMark(currentLevel, true);
        if (currentLevel < maxLevel) {
            if (slider) slider->SetFillAmount(0);
            if (audioSource) audioSource->Play();
        } else {
            // At the last level the fill stays full, the tween stops and the glow gives way to the
            // full display. Later updates return at the top.
            if (chargeTween) chargeTween->Pause();
            SetShown(fullDisplay, true);
            SetShown(fx, false);
        }
    }
    SetShown(display, timer > kDisplayDelay && isDisplay);
}

int AccumulatorBar::End() {
    // Read before the item goes back, so nothing that happens on the way can change the answer.
    const int level = currentLevel;
    gameObject().SetActive(false);
    game::PutBack(*this, OnPutBack);
    return level;
}

void PanelAccumulatorBar::ShowAccumulatorBar(int id, ICreature* creature, float duration, int level, bool isDisplay) {
    const ItemSource from{itemPrefab, itemLogged, "PanelAccumulatorBar", "AccumulatorBar"};
    AccumulatorBar* bar = ItemFor(panels, id, from, *this);
    if (!bar) return;
    // The creature is optional: without one the bar still times the charge. Calling again with the
    // same id restarts the same bar.
    if (creature) FollowCreature(creature, bar->gameObject());
    bar->Begin(duration, level, isDisplay);
}

int PanelAccumulatorBar::EndAccumulatorBar(int id) {
    auto it = panels.find(id);
    // An unknown id gives 0, the same answer as a charge released before its first level, so
    // callers cannot tell the two apart.
    if (it == panels.end()) return 0;
    // Held by copy for the same reason as in EndReloadBar: End erases the entry while the bar is
    // still in use.
    engine::Ref<AccumulatorBar> bar = it->second;
    if (bar) return bar->End();
    panels.erase(it);
    return 0;
}

// --- the dodge gauge -----------------------------------------------------------------------------------

void PanelCantDodgeTip::UpdateTip(float ratio) {
    if (tipImage) tipImage->SetFillAmount(ratio);
}

void PanelCantDodgeTip::LateUpdate() {
    // With no player above it, the gauge keeps its last fill.
    if (const auto* player = GetComponentInParent<PlayerObject>()) UpdateTip(player->cantDodgeTipFill);
}

}  // namespace game
