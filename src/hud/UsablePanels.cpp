#include "hud/UsablePanels.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/TextRead.h"
#include "hud/InputActionIcon.h"
#include "loot/LootObject.h"
#include "player/HumanoidObject.h"
#include "player/PlayerObject.h"
#include "weapons/Weapon.h"

namespace game {
namespace {

constexpr float kCardScale = 0.01f;  // canvas units to world units
constexpr float kCardGap = 0.2f;     // between the weapon and the card's halves
constexpr float kPriceScale = 1.5f;

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void Show(const engine::Ref<engine::RectTransform>& rt, bool on) {
    if (rt) rt->gameObject().SetActive(on);
}

// The glyph of the use action for the player driving this creature.
IconInfo InteractionGlyph(const IPlayerObject* player) {
    return InputActionIcon::Instance().GetIconByAction("Interaction", player);
}

}  // namespace

// --- the use-button hint ----------------------------------------------------------------------------

void PanelTip::SetTip(const IconInfo& glyph, IInteraction* t, std::optional<engine::Vector3> position) {
    if (glyph.buttonIndex == -1) return;
    const bool picture = glyph.sprite != nullptr;
    Show(keyboardFrame, !picture);
    Show(joypadFrame, picture);
    if (picture) {
        if (image) {
            image->SetLook(glyph.sprite);
            image->SetNativeSize();
        }
    } else if (text) {
        text->SetText(glyph.buttonName);
    }
    target = t;
    if (position) transform().SetPosition(*position);
    gameObject().SetActive(true);
}

void PanelTip::SetTipFor(IPlayerObject* player, IInteraction* t, std::optional<engine::Vector3> position) {
    SetTip(InteractionGlyph(player), t, position);
}

// --- the weapon card -----------------------------------------------------------------------------------

void PanelWeaponInfo::SetWeaponInfo(const WeaponPair& pair, IInteraction* t, engine::Vector3 position) {
    Weapon* w = pair.weapon;
    Weapon* c = pair.current;
    gameObject().SetActive(true);
    target = t;
    loot_ = engine::MakeRef(dynamic_cast<LootObject*>(t));
    transform().SetPosition(position);
    transform().SetLocalScale({kCardScale, kCardScale, kCardScale});
    if (!w) return;

    // The halves above and below the weapon's picture, in world units.
    engine::Bounds b{w->transform().position(), {}};
    if (engine::LookRenderer* r = w->render.get()) b = r->bounds();
    auto place = [&](const engine::Ref<engine::RectTransform>& half, float worldY) {
        if (half) half->SetAnchoredPosition({0, (worldY - position.y) / kCardScale});
    };
    place(upPanel, b.max().y + kCardGap);
    place(downPanel, b.min().y - kCardGap);

    if (weaponName) weaponName->SetTerm(w->keyName);
    if (damageText) damageText->SetText(fmt::format("{:.1f}", w->damage()));
    const float interval = w->AttackInterval();
    if (frequencyText) frequencyText->SetText(fmt::format("{:.1f}", interval > 0 ? 1 / interval : 0.f));
    // Whole percent, truncated; the small lift keeps 0.29 from reading 28.
    if (critText) critText->SetText(std::to_string(int(w->critRate() * 100 + 1e-3f)));

    // Better and worse marks; equal values (or nothing held) show neither.
    const bool better[3] = {c && w->damage() > c->damage(), c && w->AttackInterval() < c->AttackInterval(),
                            c && w->critRate() > c->critRate()};
    const bool worse[3] = {c && w->damage() < c->damage(), c && w->AttackInterval() > c->AttackInterval(),
                           c && w->critRate() < c->critRate()};
    for (int i = 0; i < 3; ++i) {
        Show(upIcon[i], better[i]);
        Show(downIcon[i], worse[i]);
        Show(starIcon[i], i >= w->StarRate());
    }

    auto* holder = c ? dynamic_cast<HumanoidObject*>(c->owner.get()) : nullptr;
    if (auto* player = dynamic_cast<PlayerObject*>(holder)) {
        const IconInfo glyph = InteractionGlyph(player);
        for (const auto& tip : keyTips)
            if (tip) tip->SetTip(glyph, t);
    }
    if (sellMoney) sellMoney->SetText(std::to_string(w->GetWeaponSellPrice()));
    const bool canSell = holder && holder->weaponList.size() > 1;
    Show(downPanel, loot_ != nullptr);
    Show(sellPanel, canSell);
    if (downPanel && downHeight > 0)
        downPanel->SetSize({downPanel->width(), canSell ? downHeight : downHeight - sellRowHeight});
    Update();
}

void PanelWeaponInfo::Update() {
    LootObject* loot = loot_.get();
    if (!loot) return;
    const float p = loot->SellProgress;
    const bool selling = p > 0;
    if (engine::RectTransform* bar = sellBar.get()) {
        auto* parent = bar->transform().parent() ? engine::RectTransform::Of(bar->transform().parent()->gameObject())
                                                 : nullptr;
        if (parent) bar->SetSize({p * parent->width(), bar->height()});
    }
    Show(sellBar, selling);
    Show(sellIcons[1], selling);
    Show(sellIcons[0], !selling);
    Show(pickupPanel, !selling);
}

// --- the price tag ---------------------------------------------------------------------------------------

void PanelPrice::SetCostPrice(int value, IInteraction* t, engine::Vector3 position, int priceType) {
    if (panel) panel->transform().SetLocalScale({kPriceScale, kPriceScale, kPriceScale});
    if (price) price->SetText(std::to_string(value));
    target = t;
    transform().SetPosition(position);
    Show(coin, priceType == int(PriceType::Coin));
    Show(core, priceType == int(PriceType::Core));
    Show(hp, priceType == int(PriceType::Hp));
    Show(maxHp, priceType == int(PriceType::MaxHp));
    gameObject().SetActive(true);
}

// --- the message panel -------------------------------------------------------------------------------------

void PanelMessage::ShowPanel(const ITextRead* reader, IInteraction* t, engine::Vector3 position) {
    const std::string s = reader ? reader->GetText() : std::string();
    if (s.empty()) return;
    if (text) text->SetText(s);
    gameObject().SetActive(true);
    target = t;
    transform().SetPosition(position);
}

}  // namespace game
