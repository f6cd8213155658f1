// The builders of the usable objects' panels and of the boss-rush records:
// each adds the panel to its layout's root and finds what the panel drives.

#include "engine/scene/UILayout.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "hud/PanelBossRush.h"
#include "hud/UsablePanels.h"

namespace game {
namespace {

// A hint's frames below `at` ("" for the layout's root).
PanelTip* BuildTip(engine::UILayout& layout, std::string at) {
    // Nothing is added when the path is not found; the caller gets null and has to check it.
    engine::GameObject* go = layout.Find(at);
    if (!go) return nullptr;
    // The slash is added only below the root: "" gives "Keyboard", while "Down/Pickup/Tip" gives
    // "Down/Pickup/Tip/Keyboard".
    const std::string prefix = at.empty() ? "" : at + "/";
    auto* tip = go->AddComponent<PanelTip>();
    tip->keyboardFrame = layout.FindObjectRef(prefix + "Keyboard");
    tip->joypadFrame = layout.FindObjectRef(prefix + "Joypad");
    tip->image = layout.FindRef<engine::UIImage>(prefix + "Joypad/Image");
    tip->text = layout.FindRef<engine::UIText>(prefix + "Keyboard/Text");
    return tip;
}

// Multiplies the authored scale instead of replacing it, so a part authored at 2 becomes 3 with a
// factor of 1.5.
void Grow(engine::Transform& t, float k) { t.SetLocalScale(t.localScale() * k); }

// The constants in this namespace exist for their constructors, which pass on a layout name and
// its builder during static initialisation. The builder does its work later, on the layout it is
// handed.
const engine::UILayoutRegistration tip("UI/PanelTip", [](engine::UILayout& layout) { BuildTip(layout, ""); });

const engine::UILayoutRegistration price("UI/PanelPrice", [](engine::UILayout& layout) {
    auto* p = layout.root().AddComponent<PanelPrice>();
    p->panel = layout.FindRef<engine::RectTransform>("Panel");
    p->price = layout.FindRef<engine::UIText>("Panel/Price");
    // Four signs for the four price types; PanelPrice::SetCostPrice switches on the one that
    // matches and the others off.
    p->coin = layout.FindObjectRef("Panel/Coin");
    p->core = layout.FindObjectRef("Panel/Core");
    p->hp = layout.FindObjectRef("Panel/Hp");
    p->maxHp = layout.FindObjectRef("Panel/MaxHp");
});

const engine::UILayoutRegistration message("UI/PanelMessage", [](engine::UILayout& layout) {
    auto* p = layout.root().AddComponent<PanelMessage>();
    p->text = layout.FindRef<engine::UIText>("Back/Text");
    // The root can carry the enlargement here because ShowPanel and LateUpdate set only its
    // position, not its scale.
    Grow(layout.root().transform(), 1.5f);
});

const engine::UILayoutRegistration weaponInfo("UI/PanelWeaponInfo", [](engine::UILayout& layout) {
    auto* p = layout.root().AddComponent<PanelWeaponInfo>();
    p->upPanel = layout.FindRef<engine::RectTransform>("Up");
    p->downPanel = layout.FindRef<engine::RectTransform>("Down");
    p->weaponName = layout.FindRef<engine::LocalizedText>("Up/Name");
    // This order (damage, rate, crit) is also that of the better and worse arrays in
    // SetWeaponInfo. Changing it in one place only would put the arrows beside the wrong values.
    const char* stats[3] = {"Up/Damage", "Up/Rate", "Up/Crit"};
    p->damageText = layout.FindRef<engine::UIText>(std::string(stats[0]) + "/Value");
    p->frequencyText = layout.FindRef<engine::UIText>(std::string(stats[1]) + "/Value");
    p->critText = layout.FindRef<engine::UIText>(std::string(stats[2]) + "/Value");
    for (int i = 0; i < 3; ++i) {
        p->upIcon[i] = layout.FindObjectRef(std::string(stats[i]) + "/Up");
        p->downIcon[i] = layout.FindObjectRef(std::string(stats[i]) + "/Down");
        // Has nothing to do with the stat rows, but there are three stars as well. "Lack" is the
        // mark of a missing star, so SetWeaponInfo shows it for the stars the weapon does not
        // have.
        p->starIcon[i] = layout.FindObjectRef("Up/Stars/Star" + std::to_string(i) + "/Lack");
    }
    if (PanelTip* key = BuildTip(layout, "Down/Pickup/Tip")) p->keyTips.push_back(engine::MakeRef(key));
    p->pickupPanel = layout.FindObjectRef("Down/Pickup");
    p->sellPanel = layout.FindObjectRef("Down/Sell");
    // Index 0 is the sign at rest and index 1 the one during a sale; PanelWeaponInfo::Update
    // relies on this order.
    p->sellIcons = {layout.FindObjectRef("Down/Sell/Icon"), layout.FindObjectRef("Down/Sell/Selling")};
    p->sellBar = layout.FindRef<engine::RectTransform>("Down/Sell/BarBack/Fill");
    p->sellMoney = layout.FindRef<engine::UIText>("Down/Sell/Money");
    // The full authored height, kept because SetWeaponInfo changes the panel's size. It works from
    // this value each time, so repeated calls do not shrink the panel further.
    if (p->downPanel) p->downHeight = p->downPanel->height();
    // What the lower half loses when nothing can be sold: the row's height plus 4 units, so a row
    // of 30 gives 34.
    if (engine::GameObject* sell = p->sellPanel.get())
        if (auto* rt = engine::RectTransform::Of(*sell)) p->sellRowHeight = rt->height() + 4;
    // The halves are enlarged and not the root, because SetWeaponInfo overwrites the root's scale
    // with kCardScale and would undo it.
    for (const auto& half : {p->upPanel, p->downPanel})
        if (half) Grow(half->transform(), 1.5f);
});

const engine::UILayoutRegistration record("UI/PanelBossRushRecord", [](engine::UILayout& layout) {
    auto* p = layout.root().AddComponent<PanelBossRushRecord>();
    p->record = layout.FindObjectRef("Solo");
    p->timeText = layout.FindRef<engine::UIText>("Solo/Time");
    p->avatar = layout.FindRef<engine::UIImage>("Solo/Avatar");
    p->starGO = layout.FindObjectRef("Solo/Star");
    p->numberText = layout.FindRef<engine::UIText>("Solo/Number");
    // The block for two players has its own set of fields. Its avatars are numbered on from the
    // solo one, so "Duo/Avatar" is avatar2 and "Duo/Avatar2" is avatar3.
    p->record2 = layout.FindObjectRef("Duo");
    p->timeText2 = layout.FindRef<engine::UIText>("Duo/Time");
    p->avatar2 = layout.FindRef<engine::UIImage>("Duo/Avatar");
    p->avatar3 = layout.FindRef<engine::UIImage>("Duo/Avatar2");
    p->starGO2 = layout.FindObjectRef("Duo/Star");
    p->numberText2 = layout.FindRef<engine::UIText>("Duo/Number");
});

// The awards beside the boss-rush gate: the star looks and bar lengths from
// the root's data, one item per child of Items in their order.
const engine::UILayoutRegistration awards("UI/PanelBossRushAwardInfo", [](engine::UILayout& layout) {
    auto* p = layout.root().AddComponent<PanelBossRushAwardInfo>();
    const auto& data = layout.Data("");
    // A missing key passes the field's own default back, so the layout only needs to name what
    // differs.
    p->highlightStarSprite = data.value("highlightStar", p->highlightStarSprite);
    p->unhighlightStarSprite = data.value("unhighlightStar", p->unhighlightStarSprite);
    // The lengths are taken only as a full set of three; a list of any other size leaves the
    // defaults in place.
    if (auto it = data.find("barLength"); it != data.end() && it->is_array() && it->size() == 3)
        p->barLength = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    p->highlighBar = layout.FindRef<engine::RectTransform>("BarBack/Highlight");
    engine::GameObject* items = layout.Find("Items");
    // The panel remains, with its bar and an empty item list.
    if (!items) return;
    for (engine::Transform* child : items->transform().children()) {
        // Parts are looked up by path, not through the child itself, so the children of Items need
        // names that differ from one another.
        const std::string at = "Items/" + child->gameObject().name() + "/";
        PanelBossRushAwardInfoItem item;
        item.weapon = layout.FindRef<engine::UIImage>(at + "Weapon");
        item.shadow = layout.FindObjectRef(at + "Shadow");
        item.unlockSign = layout.FindObjectRef(at + "Sign");
        if (engine::GameObject* star = layout.Find(at + "Star"))  // optional, so no image is no error
            item.star = engine::MakeRef(star->GetComponent<engine::UIImage>());
        p->items.push_back(item);
    }
});

}  // namespace
}  // namespace game
