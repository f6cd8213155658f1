/*
 * Passes pointer events on to whoever listens to a cell, and manages the card view that a card
 * cell carries. The view exists from Init to Release; in between, Select, CancelSelect and
 * UpdateView act on it, and without a view they leave the screen alone.
 */
#include "hud/UIPackItemBase.h"

#include "creatures/BuffWeapon.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "hud/UIPackBuffShow.h"

namespace game {

void UIPackItemBase::Awake() { rectTransform = engine::MakeRef(gameObject().GetComponent<engine::RectTransform>()); }

void UIPackItemBase::OnPointerDown(engine::PointerEventData&) {
    if (OnMouseDown.listenerCount()) OnMouseDown.Invoke();
}
void UIPackItemBase::OnPointerUp(engine::PointerEventData& e) {
    // Any click count other than 2 ends as DragEnd, a plain single click included.
    if (OnMouseUp.listenerCount()) OnMouseUp.Invoke(e.clickCount == 2 ? ClickType::DoubleClick : ClickType::DragEnd);
}
void UIPackItemBase::OnPointerEnter(engine::PointerEventData&) {
    if (OnMouseEnter.listenerCount()) OnMouseEnter.Invoke();
}
void UIPackItemBase::OnPointerExit(engine::PointerEventData&) {
    if (OnMouseExit.listenerCount()) OnMouseExit.Invoke();
}

engine::Vector3 UIPackItemBase::WorldPos() const { return gameObject().transform().position(); }

engine::Vector3 UIPackItemBase::GetBuffInfoPos(const engine::RectTransform&) const {
    engine::Vector3 p = WorldPos();
    // Half the height is brought to world scale first: height 100 at scale 0.5 raises the point by
    // 25.
    if (const engine::RectTransform* rt = rectTransform.get())
        p.y += rt->height() * 0.5f * gameObject().transform().lossyScale().y;
    return p;
}

void UIPackBuffItemBase::Select() {
    if (UIPackBuffShow* s = show.get()) s->Twinkle(true);
}
void UIPackBuffItemBase::CancelSelect() {
    if (UIPackBuffShow* s = show.get()) s->Twinkle(false);
}

void UIPackBuffItemBase::Init() {
    const engine::Template* t = showPrefab.empty() ? nullptr : engine::Resources::Load(showPrefab);
    if (!t) {
        engine::Log::Error("UIPackBuffItemBase: no card view template '{}'", showPrefab);
        return;
    }
    engine::GameObject* go = world().Instantiate(*t, &gameObject());
    // An earlier view is not destroyed here, so Release has to come before a second Init.
    show = engine::MakeRef(go->GetComponentInChildren<UIPackBuffShow>(true));
}

void UIPackBuffItemBase::UpdateView(const BuffAddWeaponBuff* buff, bool isLock) {
    // Stored ahead of the view check, so IsLock is right even for a cell without a view.
    isLock_ = isLock;
    UIPackBuffShow* s = show.get();
    if (!s) return;
    if (buff)
        s->UpdateView(buff->ClassName(), buff->Level(), isLock);
    else
        s->UpdateView(std::string(), -1, isLock);
}

void UIPackBuffItemBase::Release() {
    if (UIPackBuffShow* s = show.get()) {
        // Hidden first, so the view is gone from the screen even while its destruction is pending.
        s->gameObject().SetActive(false);
        world().Destroy(&s->gameObject());
    }
    show = {};
}

}  // namespace game
