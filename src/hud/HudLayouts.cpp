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

const auto tileBar = ComponentFields<UITileBar>("UITileBar")
    .Ref("barParent", &UITileBar::barParent)
    .Ref("bar", &UITileBar::bar);

const auto hpBar = ComponentFields<UIPlayerHUDHpBar>("UIPlayerHUDHpBar")
    .Inherits<UITileBar>()
    .List<engine::Color>("colors", &UIPlayerHUDHpBar::colors)
    .Ref("text", &UIPlayerHUDHpBar::text)
    .Ref("image", &UIPlayerHUDHpBar::image);

const auto heart = ComponentFields<UIHeart>("UIHeart").Template("heartPrefab", &UIHeart::heartPrefab);

const auto shield = ComponentFields<UIPlayerHUDShield>("UIPlayerHUDShield")
    .Template("itemPrefab", &UIPlayerHUDShield::itemPrefab);

const auto shieldItem = ComponentFields<UIPlayerHUDShieldItem>("UIPlayerHUDShieldItem")
    .Ref("okGO", &UIPlayerHUDShieldItem::okGO)
    .Ref("fill", &UIPlayerHUDShieldItem::fill);

const auto energyItem = ComponentFields<UIPlayerHUDEnergyItem>("UIPlayerHUDEnergyItem")
    .Ref("bar", &UIPlayerHUDEnergyItem::bar)
    .Ref("maxSoundMod", &UIPlayerHUDEnergyItem::maxSoundMod);

const auto weaponInfo = ComponentFields<UIWeaponInfo>("UIWeaponInfo")
    .Ref("damageText", &UIWeaponInfo::damageText)
    .Ref("frequencyText", &UIWeaponInfo::frequencyText)
    .Ref("critText", &UIWeaponInfo::critText)
    .Ref("rangeText", &UIWeaponInfo::rangeText)
    .RefList("darkStarArray", &UIWeaponInfo::darkStarArray)
    .Ref("nameText", &UIWeaponInfo::nameText);

const auto timer = ComponentFields<UITimer>("UITimer").Ref("timeText", &UITimer::timeText);

const auto monuments = ComponentFields<UIMonumentBuffList>("UIMonumentBuffList")
    .Template("buffItemPrefab", &UIMonumentBuffList::buffItemPrefab)
    .Float("maxWidth", &UIMonumentBuffList::maxWidth);

template <class T>
engine::Ref<T> Find(engine::UILayout& layout, std::string_view path) {
    return engine::MakeRef(layout.Find<T>(path));
}

// The player HUD: the looks and templates it uses come from the root's
// "data"; every element sits at a fixed path.
const engine::UILayoutRegistration hud("UI/UIPlayerHUD_Mobile", [](engine::UILayout& layout) {
    auto* h = layout.root().AddComponent<UIPlayerHUD>();
    const auto& data = layout.Data("");
    auto text = [&](const char* key) { return data.contains(key) ? data[key].get<std::string>() : std::string(); };
    h->energyItemPrefab = text("energyItemPrefab");
    h->ammoDefaultIcon = text("ammoDefaultIcon");
    h->energyAmmoDefaultIcon = text("energyAmmoDefaultIcon");
    h->energyAmmoCooldownIcon = text("energyAmmoCooldownIcon");

    h->hpGO = engine::MakeRef(layout.Find("Status/Hp/Display"));
    h->hpAlarm = engine::MakeRef(layout.Find("Status/Hp/Alarm"));
    h->hpNormalBar = Find<UITileBar>(layout, "Status/Hp/Display/BarMode/Bar");
    h->hpText = Find<engine::UIText>(layout, "Status/Hp/Display/BarMode/Bar/Text");
    h->uiHeart = Find<UIHeart>(layout, "Status/Hp/Display/Hearts");
    h->robotHp = Find<engine::LayoutElement>(layout, "Status/Hp/Robot/Bar");
    h->robotHpBar = Find<UITileBar>(layout, "Status/Hp/Robot/Bar");
    h->shieldView = Find<UIPlayerHUDShield>(layout, "Status/Shield");
    h->energyItemPoint = Find<engine::RectTransform>(layout, "Status/Energy");
    h->moneyPanel = Find<engine::RectTransform>(layout, "Status/Coins");
    h->moneyText = Find<engine::UIText>(layout, "Status/Coins/Text");
    h->avatar = Find<engine::UIImage>(layout, "Status/Avatar/Portrait");
    h->talentLevelIcon = Find<engine::UIImage>(layout, "Status/Avatar/Talent");

    h->bottomPanel = engine::MakeRef(layout.Find("Bottom"));
    for (int i = 0; i < 2; ++i) {
        const std::string frame = i == 0 ? "Bottom/Weapon1" : "Bottom/Weapon2";
        h->weaponPanel[i] = Find<engine::RectTransform>(layout, frame);
        h->weaponIcon[i] = Find<engine::UIImage>(layout, frame + "/Icon");
    }
    for (const char* star : {"Bottom/Weapon1/Stars/Star1", "Bottom/Weapon1/Stars/Star2", "Bottom/Weapon1/Stars/Star3"})
        h->starList.push_back(Find<engine::RectTransform>(layout, star));
    h->magazinePanel = Find<engine::RectTransform>(layout, "Bottom/Magazine");
    h->bulletStyle = Find<engine::RectTransform>(layout, "Bottom/Magazine/Bullets");
    h->ammoPanel = Find<engine::RectTransform>(layout, "Bottom/Magazine/Bullets/Column");
    h->ammoIcon = Find<engine::UIImage>(layout, "Bottom/Magazine/Bullets/Column/Icon");
    h->magazineText = Find<engine::UIText>(layout, "Bottom/Magazine/Count");
    h->energyStyle = Find<engine::RectTransform>(layout, "Bottom/Magazine/Gauge");
    h->energyAmmoBase = Find<engine::RectTransform>(layout, "Bottom/Magazine/Gauge/Base");
    h->energyAmmoBar = Find<engine::RectTransform>(layout, "Bottom/Magazine/Gauge/Base/Fill");
    h->gadgetIcon = Find<engine::UIImage>(layout, "Bottom/Skill/Icon");
    h->gadgetCdBar = Find<engine::UIImage>(layout, "Bottom/Skill/Charge/Fill");
    h->gadgetUseBar = Find<engine::UIImage>(layout, "Bottom/Skill/Use");
    h->gadgetCount = Find<engine::UIText>(layout, "Bottom/Skill/Count");

    h->weaponInfo = Find<UIWeaponInfo>(layout, "WeaponCard");
    h->weaponInfoAnimator = Find<engine::Animator>(layout, "WeaponCard");
});

}  // namespace
}  // namespace game
