/*
 * Registers the pack cells' field tables and layout builders, then implements the cells' setup and
 * refresh. The registrations are namespace-scope constants, built during static initialisation. A
 * layout builder finds or adds the cell's component and stores references to named objects in the
 * layout. The Init and UpdateView methods later work through those references and skip a part
 * whose reference is empty.
 */
#include "hud/UIPackCells.h"

#include "creatures/BuffWeapon.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/scene/UILayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/GlobalFunction.h"
#include "hud/UIPackBuffShow.h"

namespace game {
namespace {

using engine::ComponentFields;

const auto buffItem = ComponentFields<UIPackBuffItemBase>("UIPackBuffItemBase")
    .Template("showPrefab", &UIPackBuffItemBase::showPrefab);
// Constants in one source file are initialised from top to bottom, so the base table above exists
// before the three that inherit from it.
const auto slotItem = ComponentFields<UIPackBuffSlotItem>("UIPackBuffSlotItem").Inherits<UIPackBuffItemBase>();
const auto storeItem = ComponentFields<UIPackInventoryItem>("UIPackInventoryItem").Inherits<UIPackBuffItemBase>();
const auto selectSign = ComponentFields<UIPackSelectSign>("UIPackSelectSign").Inherits<UIPackBuffItemBase>();
const auto weaponItem = ComponentFields<UIPackPlayerInfoItem>("UIPackPlayerInfoItem")
    .Color("lightColor", &UIPackPlayerInfoItem::lightColor)
    .Color("unlightColor", &UIPackPlayerInfoItem::unlightColor);
const auto buffInfo = ComponentFields<UIPackBuffInfo>("UIPackBuffInfo");

// The picked card: the card view goes to "ShowPoint".
const engine::UILayoutRegistration selectSignLayout("UI/Pack/SelectSign", [](engine::UILayout& layout) {
    auto* sign = PackComponent<UIPackSelectSign>(layout.root());
    sign->showPoint = layout.FindObjectRef("ShowPoint");
});

// A weapon cell: the back ("Back") slides between "LightPoint" and
// "UnlightPoint"; the weapon's picture ("Back/Weapon") rides on it.
const engine::UILayoutRegistration weaponItemLayout("UI/Pack/PlayerInfoItem", [](engine::UILayout& layout) {
    auto* item = PackComponent<UIPackPlayerInfoItem>(layout.root());
    item->lightPoint = layout.FindObjectRef("LightPoint");
    item->unlightPoint = layout.FindObjectRef("UnlightPoint");
    item->bgImage = layout.FindRef<engine::UIImage>("Back");
    item->weaponImage = layout.FindRef<engine::UIImage>("Back/Weapon");
});

// The description panel: its text is "Text".
const engine::UILayoutRegistration buffInfoLayout("UI/Pack/BuffInfo", [](engine::UILayout& layout) {
    PackComponent<UIPackBuffInfo>(layout.root())->text = layout.FindRef<engine::UIText>("Text");
});

}  // namespace

void UIPackBuffSlotItem::Init() {
    UIPackBuffItemBase::Init();
    bg = engine::MakeRef(gameObject().GetComponent<engine::UIImage>());
}

void UIPackBuffSlotItem::UpdateView(const BuffAddWeaponBuff* buff, bool isLock) {
    UIPackBuffItemBase::UpdateView(buff, isLock);
    // White is set explicitly when the cell is not locked, so a cell that was grey recovers its
    // normal colour on the next refresh.
    if (engine::UIImage* image = bg.get()) image->SetColor(isLock ? kLockColor : engine::Color::white());
}

void UIPackSelectSign::Init() {
    // The base Init must come first, because show is read right after it. Without a card view or a
    // show point the sign keeps the base arrangement.
    UIPackBuffItemBase::Init();
    UIPackBuffShow* s = show.get();
    engine::GameObject* point = showPoint.get();
    if (!s || !point) return;
    engine::Transform& t = s->transform();
    t.SetParent(&point->transform(), false);
    // Zero position and unit scale under the new parent put the view exactly on the point,
    // whatever offset it had before.
    t.SetLocalPosition({});
    t.SetLocalScale({1, 1, 1});
}

void UIPackPlayerInfoItem::UpdateView(const std::string& weaponLook, bool value) {
    if (engine::UIImage* back = bgImage.get()) {
        back->SetColor(value ? lightColor : unlightColor);
        if (engine::GameObject* point = (value ? lightPoint : unlightPoint).get()) {
            // Ends a slide still running, so that a quick change of weapon does not leave two
            // tweens pulling the back towards different points.
            move_.Kill();
            move_ = engine::Tweens::Move(back->transform(), point->transform().position(), kMoveSeconds)
                        .SetEase(engine::Ease::OutElastic)
                        .SetUpdate(true);
        }
    }
    engine::UIImage* image = weaponImage.get();
    if (!image) return;
    // An empty name or a failed SetLook clears the image, so a reused cell does not go on showing
    // its former weapon.
    if (weaponLook.empty() || !image->SetLook(weaponLook)) {
        image->SetLook(std::shared_ptr<const engine::Look>());
        return;
    }
    if (engine::RectTransform* rt = engine::RectTransform::Of(image->gameObject()))
        rt->SetSize(GlobalFunction::GetMaxSize(image->nativeSize(), kWeaponMaxSize));
}

void UIPackBuffInfo::UpdateView(const BuffAddWeaponBuff& buff, engine::Vector3 pos) {
    if (engine::UIText* t = text.get()) t->SetText(buff.GetInfo());
    // Only records the position; the panel itself is not moved here.
    OriginPos = pos;
}

}  // namespace game
