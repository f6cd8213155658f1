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

template <class T>
engine::Ref<T> Find(engine::UILayout& layout, std::string_view path) {
    return engine::MakeRef(layout.Find<T>(path));
}

engine::Ref<engine::GameObject> FindObject(engine::UILayout& layout, std::string_view path) {
    return engine::MakeRef(layout.Find(path));
}

// A hint's frames below `at` ("" for the layout's root).
PanelTip* BuildTip(engine::UILayout& layout, std::string at) {
    engine::GameObject* go = layout.Find(at);
    if (!go) return nullptr;
    const std::string prefix = at.empty() ? "" : at + "/";
    auto* tip = go->AddComponent<PanelTip>();
    tip->keyboardFrame = FindObject(layout, prefix + "Keyboard");
    tip->joypadFrame = FindObject(layout, prefix + "Joypad");
    tip->image = Find<engine::UIImage>(layout, prefix + "Joypad/Image");
    tip->text = Find<engine::UIText>(layout, prefix + "Keyboard/Text");
    return tip;
}

void Grow(engine::Transform& t, float k) { t.SetLocalScale(t.localScale() * k); }

const engine::UILayoutRegistration tip("UI/PanelTip", [](engine::UILayout& layout) { BuildTip(layout, ""); });

const engine::UILayoutRegistration price("UI/PanelPrice", [](engine::UILayout& layout) {
    auto* p = layout.root().AddComponent<PanelPrice>();
    p->panel = Find<engine::RectTransform>(layout, "Panel");
    p->price = Find<engine::UIText>(layout, "Panel/Price");
    p->coin = FindObject(layout, "Panel/Coin");
    p->core = FindObject(layout, "Panel/Core");
    p->hp = FindObject(layout, "Panel/Hp");
    p->maxHp = FindObject(layout, "Panel/MaxHp");
});

const engine::UILayoutRegistration message("UI/PanelMessage", [](engine::UILayout& layout) {
    auto* p = layout.root().AddComponent<PanelMessage>();
    p->text = Find<engine::UIText>(layout, "Back/Text");
    Grow(layout.root().transform(), 1.5f);
});

const engine::UILayoutRegistration weaponInfo("UI/PanelWeaponInfo", [](engine::UILayout& layout) {
    auto* p = layout.root().AddComponent<PanelWeaponInfo>();
    p->upPanel = Find<engine::RectTransform>(layout, "Up");
    p->downPanel = Find<engine::RectTransform>(layout, "Down");
    p->weaponName = Find<engine::LocalizedText>(layout, "Up/Name");
    const char* stats[3] = {"Up/Damage", "Up/Rate", "Up/Crit"};
    p->damageText = Find<engine::UIText>(layout, std::string(stats[0]) + "/Value");
    p->frequencyText = Find<engine::UIText>(layout, std::string(stats[1]) + "/Value");
    p->critText = Find<engine::UIText>(layout, std::string(stats[2]) + "/Value");
    for (int i = 0; i < 3; ++i) {
        p->upIcon[i] = FindObject(layout, std::string(stats[i]) + "/Up");
        p->downIcon[i] = FindObject(layout, std::string(stats[i]) + "/Down");
        p->starIcon[i] = FindObject(layout, "Up/Stars/Star" + std::to_string(i) + "/Lack");
    }
    if (PanelTip* key = BuildTip(layout, "Down/Pickup/Tip")) p->keyTips.push_back(engine::MakeRef(key));
    p->pickupPanel = FindObject(layout, "Down/Pickup");
    p->sellPanel = FindObject(layout, "Down/Sell");
    p->sellIcons = {FindObject(layout, "Down/Sell/Icon"), FindObject(layout, "Down/Sell/Selling")};
    p->sellBar = Find<engine::RectTransform>(layout, "Down/Sell/BarBack/Fill");
    p->sellMoney = Find<engine::UIText>(layout, "Down/Sell/Money");
    if (p->downPanel) p->downHeight = p->downPanel->height();
    if (engine::GameObject* sell = p->sellPanel.get())
        if (auto* rt = engine::RectTransform::Of(*sell)) p->sellRowHeight = rt->height() + 4;
    for (const auto& half : {p->upPanel, p->downPanel})
        if (half) Grow(half->transform(), 1.5f);
});

const engine::UILayoutRegistration record("UI/PanelBossRushRecord", [](engine::UILayout& layout) {
    auto* p = layout.root().AddComponent<PanelBossRushRecord>();
    p->record = FindObject(layout, "Solo");
    p->timeText = Find<engine::UIText>(layout, "Solo/Time");
    p->avatar = Find<engine::UIImage>(layout, "Solo/Avatar");
    p->starGO = FindObject(layout, "Solo/Star");
    p->numberText = Find<engine::UIText>(layout, "Solo/Number");
    p->record2 = FindObject(layout, "Duo");
    p->timeText2 = Find<engine::UIText>(layout, "Duo/Time");
    p->avatar2 = Find<engine::UIImage>(layout, "Duo/Avatar");
    p->avatar3 = Find<engine::UIImage>(layout, "Duo/Avatar2");
    p->starGO2 = FindObject(layout, "Duo/Star");
    p->numberText2 = Find<engine::UIText>(layout, "Duo/Number");
});

// The awards beside the boss-rush gate: the star looks and bar lengths from
// the root's data, one item per child of Items in their order.
const engine::UILayoutRegistration awards("UI/PanelBossRushAwardInfo", [](engine::UILayout& layout) {
    auto* p = layout.root().AddComponent<PanelBossRushAwardInfo>();
    const auto& data = layout.Data("");
    p->highlightStarSprite = data.value("highlightStar", p->highlightStarSprite);
    p->unhighlightStarSprite = data.value("unhighlightStar", p->unhighlightStarSprite);
    if (auto it = data.find("barLength"); it != data.end() && it->is_array() && it->size() == 3)
        p->barLength = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    p->highlighBar = Find<engine::RectTransform>(layout, "BarBack/Highlight");
    engine::GameObject* items = layout.Find("Items");
    if (!items) return;
    for (engine::Transform* child : items->transform().children()) {
        const std::string at = "Items/" + child->gameObject().name() + "/";
        PanelBossRushAwardInfoItem item;
        item.weapon = Find<engine::UIImage>(layout, at + "Weapon");
        item.shadow = FindObject(layout, at + "Shadow");
        item.unlockSign = FindObject(layout, at + "Sign");
        item.star = engine::MakeRef(layout.Find(at + "Star") ? layout.Find(at + "Star")->GetComponent<engine::UIImage>() : nullptr);
        p->items.push_back(item);
    }
});

}  // namespace
}  // namespace game
