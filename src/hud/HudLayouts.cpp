// The fields layout files set on the HUD's pieces, and the builder of the
// player HUD's layout, which finds the elements the HUD draws into.

#include "engine/animator/Animator.h"
#include "engine/core/ComponentFields.h"
#include "engine/scene/UILayout.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/services/SoundComponents.h"
#include "hud/HudPieces.h"
#include "hud/UIPlayerHUD.h"

namespace game {
namespace {

using engine::ComponentFields;

// The strings are the keys a layout file has to use, and each is tied to the member it fills.
// Changing one here means changing the layouts that name it. UITileBar::UpdateView draws nothing
// unless both references are set.
const auto tileBar = ComponentFields<UITileBar>("UITileBar")
    .Ref("barParent", &UITileBar::barParent)
    .Ref("bar", &UITileBar::bar);

// Inherits brings in barParent and bar, which the health bar still needs because its UpdateView
// calls the base one first. The order of "colors" matters: Blend reads it from low health to full,
// and an empty list gives white.
const auto hpBar = ComponentFields<UIPlayerHUDHpBar>("UIPlayerHUDHpBar")
    .Inherits<UITileBar>()
    .List<engine::Color>("colors", &UIPlayerHUDHpBar::colors)
    .Ref("text", &UIPlayerHUDHpBar::text)
    .Ref("image", &UIPlayerHUDHpBar::image);

// Holds a template name, not an element. UIHeart::Init makes the hearts from it, and an empty name
// leaves the row without hearts.
const auto heart = ComponentFields<UIHeart>("UIHeart").Template("heartPrefab", &UIHeart::heartPrefab);

const auto shield = ComponentFields<UIPlayerHUDShield>("UIPlayerHUDShield")
    .Template("itemPrefab", &UIPlayerHUDShield::itemPrefab);

const auto shieldItem = ComponentFields<UIPlayerHUDShieldItem>("UIPlayerHUDShieldItem")
    .Ref("okGO", &UIPlayerHUDShieldItem::okGO)
    .Ref("fill", &UIPlayerHUDShieldItem::fill);

// maxSoundMod may be left out, since SetValue checks it before playing; without bar, SetValue does
// nothing at all.
const auto energyItem = ComponentFields<UIPlayerHUDEnergyItem>("UIPlayerHUDEnergyItem")
    .Ref("bar", &UIPlayerHUDEnergyItem::bar)
    .Ref("maxSoundMod", &UIPlayerHUDEnergyItem::maxSoundMod);

// List darkStarArray from the first star to the last, because UpdateWeaponInfo picks entries by
// index: with 2 stars, entries 0 and 1 are hidden and entry 2 onwards shows.
const auto weaponInfo = ComponentFields<UIWeaponInfo>("UIWeaponInfo")
    .Ref("damageText", &UIWeaponInfo::damageText)
    .Ref("frequencyText", &UIWeaponInfo::frequencyText)
    .Ref("critText", &UIWeaponInfo::critText)
    .Ref("rangeText", &UIWeaponInfo::rangeText)
    .RefList("darkStarArray", &UIWeaponInfo::darkStarArray)
    .Ref("nameText", &UIWeaponInfo::nameText);

const auto timer = ComponentFields<UITimer>("UITimer").Ref("timeText", &UITimer::timeText);

// maxWidth is compared with the row's unscaled width, so the row can be drawn up to 1.5 times as
// wide as the figure given here.
const auto monuments = ComponentFields<UIMonumentBuffList>("UIMonumentBuffList")
    .Template("buffItemPrefab", &UIMonumentBuffList::buffItemPrefab)
    .Float("maxWidth", &UIMonumentBuffList::maxWidth);

// The player HUD: the looks and templates it uses come from the root's
// "data"; every element sits at a fixed path.
const engine::UILayoutRegistration hud("UI/UIPlayerHUD_Mobile", [](engine::UILayout& layout) {
    // The HUD component is added here, so its references are filled by the lines below and not by
    // a field table like those above.
    auto* h = layout.root().AddComponent<UIPlayerHUD>();
    const auto& data = layout.Data("");
    // A key missing from the data gives an empty string, so a layout may leave out any of the four
    // names read below.
    auto text = [&](const char* key) { return data.contains(key) ? data[key].get<std::string>() : std::string(); };
    h->energyItemPrefab = text("energyItemPrefab");
    h->ammoDefaultIcon = text("ammoDefaultIcon");
    h->energyAmmoDefaultIcon = text("energyAmmoDefaultIcon");
    h->energyAmmoCooldownIcon = text("energyAmmoCooldownIcon");

    // These paths are the contract with the layout: renaming or moving an element there needs the
    // same change here.
    h->hpGO = layout.FindObjectRef("Status/Hp/Display");
    h->hpAlarm = layout.FindObjectRef("Status/Hp/Alarm");
    // Held as the base type, so a UIPlayerHUDHpBar placed here still draws with its own colours
    // and minimum width through the virtual UpdateView.
    h->hpNormalBar = layout.FindRef<UITileBar>("Status/Hp/Display/BarMode/Bar");
    h->hpText = layout.FindRef<engine::UIText>("Status/Hp/Display/BarMode/Bar/Text");
    h->uiHeart = layout.FindRef<UIHeart>("Status/Hp/Display/Hearts");
    // The robot bar is looked up twice at one path, once for its LayoutElement and once for its
    // UITileBar, so that element has to carry both.
    h->robotHp = layout.FindRef<engine::LayoutElement>("Status/Hp/Robot/Bar");
    h->robotHpBar = layout.FindRef<UITileBar>("Status/Hp/Robot/Bar");
    h->shieldView = layout.FindRef<UIPlayerHUDShield>("Status/Shield");
    h->energyItemPoint = layout.FindRef<engine::RectTransform>("Status/Energy");
    h->moneyPanel = layout.FindRef<engine::RectTransform>("Status/Coins");
    h->moneyText = layout.FindRef<engine::UIText>("Status/Coins/Text");
    h->avatar = layout.FindRef<engine::UIImage>("Status/Avatar/Portrait");
    h->talentLevelIcon = layout.FindRef<engine::UIImage>("Status/Avatar/Talent");

    h->bottomPanel = layout.FindObjectRef("Bottom");
    // Slots count from 0 in the arrays and from 1 in the layout: index 0 is Bottom/Weapon1, index
    // 1 is Bottom/Weapon2, each with an Icon child.
    for (int i = 0; i < 2; ++i) {
        const std::string frame = i == 0 ? "Bottom/Weapon1" : "Bottom/Weapon2";
        h->weaponPanel[i] = layout.FindRef<engine::RectTransform>(frame);
        h->weaponIcon[i] = layout.FindRef<engine::UIImage>(frame + "/Icon");
    }
    // The order of the names sets the order of starList, so Star1 is entry 0. Stars are looked up
    // under the first weapon frame only.
    for (const char* star : {"Bottom/Weapon1/Stars/Star1", "Bottom/Weapon1/Stars/Star2", "Bottom/Weapon1/Stars/Star3"})
        h->starList.push_back(layout.FindRef<engine::RectTransform>(star));
    h->magazinePanel = layout.FindRef<engine::RectTransform>("Bottom/Magazine");
    // Bullets and Gauge are siblings under Magazine, while the count text sits beside them,
    // outside both.
    h->bulletStyle = layout.FindRef<engine::RectTransform>("Bottom/Magazine/Bullets");
    h->ammoPanel = layout.FindRef<engine::RectTransform>("Bottom/Magazine/Bullets/Column");
    h->ammoIcon = layout.FindRef<engine::UIImage>("Bottom/Magazine/Bullets/Column/Icon");
    h->magazineText = layout.FindRef<engine::UIText>("Bottom/Magazine/Count");
    h->energyStyle = layout.FindRef<engine::RectTransform>("Bottom/Magazine/Gauge");
    h->energyAmmoBase = layout.FindRef<engine::RectTransform>("Bottom/Magazine/Gauge/Base");
    h->energyAmmoBar = layout.FindRef<engine::RectTransform>("Bottom/Magazine/Gauge/Base/Fill");
    h->gadgetIcon = layout.FindRef<engine::UIImage>("Bottom/Skill/Icon");
    h->gadgetCdBar = layout.FindRef<engine::UIImage>("Bottom/Skill/Charge/Fill");
    h->gadgetUseBar = layout.FindRef<engine::UIImage>("Bottom/Skill/Use");
    h->gadgetCount = layout.FindRef<engine::UIText>("Bottom/Skill/Count");

    // The card needs both a UIWeaponInfo and an Animator on the same element.
    h->weaponInfo = layout.FindRef<UIWeaponInfo>("WeaponCard");
    h->weaponInfoAnimator = layout.FindRef<engine::Animator>("WeaponCard");
});

}  // namespace
}  // namespace game
