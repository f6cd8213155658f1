/*
 * Fills the panels that stand at a usable object and keeps them in place. Each setter stores the
 * interaction as the target and switches its panel on, unless the hint or message has nothing to
 * show. The target also links the panels: AbovePriceTag looks for a price tag with the same
 * target, and the weapon card and the message rise to stand above it. These two ask again every
 * frame, so the order in which tag and panel appear does not matter. The hint and the tag are
 * placed only when set.
 */
#include "hud/UsablePanels.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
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
constexpr float kTagGap = 0.1f;  // between a price tag and a panel over it
// A viewer further off sideways than this (world units) is not under the card.
constexpr float kBesideWeapon = 1.5f;

// Parts a layout lacks are empty handles, so switching them does nothing.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void Show(const engine::Ref<engine::RectTransform>& rt, bool on) {
    if (rt) rt->gameObject().SetActive(on);
}

engine::Vector3 Min(engine::Vector3 a, engine::Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
engine::Vector3 Max(engine::Vector3 a, engine::Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// The box around what a figure draws (its body, and what it holds).
std::optional<engine::Bounds> FigureBounds(engine::GameObject& figure) {
    std::vector<engine::Renderer*> renderers;
    figure.GetComponentsInChildren(renderers);
    std::optional<engine::Bounds> box;
    for (engine::Renderer* r : renderers) {
        // Disabled renderers and those without width and height are left out, because even a
        // single point would stretch the box.
        if (!r->enabled()) continue;
        const engine::Bounds b = r->bounds();
        if (b.size.x <= 0 && b.size.y <= 0) continue;
        // The first box starts the union. Starting from a zero box would pull the world origin
        // into it.
        box = box ? engine::Bounds::MinMax(Min(box->min(), b.min()), Max(box->max(), b.max())) : b;
    }
    return box;
}

// The glyph of the use action for the player driving this creature.
IconInfo InteractionGlyph(const IPlayerObject* player) {
    return InputActionIcon::Instance().GetIconByAction("Interaction", player);
}

}  // namespace

// --- the use-button hint ----------------------------------------------------------------------------

void PanelTip::SetTip(const IconInfo& glyph, IInteraction* t, std::optional<engine::Vector3> position) {
    // No glyph for the action: the hint stays as it was, with its old target and visibility.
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
    // The weapon card passes no position, so its hint stays where the layout put it.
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
    // Empty when the target is not loot. The lower half is then hidden, and Update stops after
    // placing the halves.
    loot_ = engine::MakeRef(dynamic_cast<LootObject*>(t));
    weapon_ = engine::MakeRef(w);
    // The viewer is known only through the weapon in hand. With nothing held there is no viewer,
    // so the key glyph is not refreshed, selling is not offered and the halves make no room for a
    // figure.
    auto* holder = c ? dynamic_cast<HumanoidObject*>(c->owner.get()) : nullptr;
    viewer_ = engine::MakeRef(holder);
    transform().SetPosition(position);
    transform().SetLocalScale({kCardScale, kCardScale, kCardScale});
    if (!w) return;
    PlaceHalves();

    if (weaponName) weaponName->SetTerm(w->keyName);
    if (damageText) damageText->SetText(fmt::format("{:.1f}", w->damage()));
    const float interval = w->AttackInterval();
    // Shown as attacks per second: an interval of 0.25 reads 4.0, and an interval of 0 or less
    // reads 0.0 instead of dividing by it.
    if (frequencyText) frequencyText->SetText(fmt::format("{:.1f}", interval > 0 ? 1 / interval : 0.f));
    // Whole percent, truncated; the small lift keeps 0.29 from reading 28.
    if (critText) critText->SetText(std::to_string(int(w->critRate() * 100 + 1e-3f)));

    // Better and worse marks; equal values (or nothing held) show neither.
    const bool better[3] = {c && w->damage() > c->damage(), c && w->AttackInterval() < c->AttackInterval(),
                            c && w->critRate() > c->critRate()};
    // The interval compares the other way round from damage and crit, since a shorter one means
    // faster attacks.
    const bool worse[3] = {c && w->damage() < c->damage(), c && w->AttackInterval() > c->AttackInterval(),
                           c && w->critRate() < c->critRate()};
    for (int i = 0; i < 3; ++i) {
        Show(upIcon[i], better[i]);
        Show(downIcon[i], worse[i]);
        // With a star rate of 2 only the mark at index 2 is shown, so two stars look filled.
        Show(starIcon[i], i >= w->StarRate());
    }

    if (auto* player = dynamic_cast<PlayerObject*>(holder)) {
        const IconInfo glyph = InteractionGlyph(player);
        for (const auto& tip : keyTips)
            if (tip) tip->SetTip(glyph, t);
    }
    if (sellMoney) sellMoney->SetText(std::to_string(w->GetWeaponSellPrice()));
    // The holder needs a second weapon, so the last one is not offered for sale.
    const bool canSell = holder && holder->weaponList.size() > 1;
    Show(downPanel, loot_ != nullptr);
    Show(sellPanel, canSell);
    if (downPanel && downHeight > 0)
        downPanel->SetSize({downPanel->width(), canSell ? downHeight : downHeight - sellRowHeight});
    // Sets the bar, the icons and the places at once, so the card does not show the previous
    // weapon's state until the next frame.
    Update();
}

void PanelWeaponInfo::PlaceHalves() {
    Weapon* w = weapon_.get();
    if (!w) return;
    // The card above and the prompt below the weapon's picture, in world
    // units; and above and below the viewer standing at it as well, so that
    // neither covers the figure the player is steering.
    engine::Bounds b{w->transform().position(), {}};
    // Without a renderer the box stays a point at the weapon's position, and the halves are placed
    // around that.
    if (engine::LookRenderer* r = w->render.get()) b = r->bounds();
    if (HumanoidObject* viewer = viewer_.get()) {
        std::optional<engine::Bounds> body = FigureBounds(viewer->gameObject());
        const engine::Vector3 at = viewer->transform().position();
        // Only a viewer standing beside the weapon is in the way.
        if (body && std::abs(at.x - w->transform().position().x) < kBesideWeapon)
            b = engine::Bounds::MinMax(Min(b.min(), body->min()), Max(b.max(), body->max()));
    }
    const float y = transform().position().y;
    auto place = [&](const engine::Ref<engine::RectTransform>& half, float worldY) {
        // Turns a world height into canvas units from the panel's origin: height 2 with the panel
        // at 1.5 gives 0.5 / 0.01 = 50.
        if (half) half->SetAnchoredPosition({0, (worldY - y) / kCardScale});
    };
    // Goods for sale: the card stands on their price tag.
    const std::optional<float> tag = AbovePriceTag(world(), target);
    // The higher of two heights wins. With the box top at 2.5 and a tag asking for 3, the card
    // goes to 3 and not 2.7; without a tag both values are the same.
    place(upPanel, std::max(b.max().y + kCardGap, tag.value_or(b.max().y + kCardGap)));
    place(downPanel, b.min().y - kCardGap);
}

void PanelWeaponInfo::Update() {
    // Comes before the loot check, so a card whose target is not loot still follows the weapon and
    // the viewer.
    PlaceHalves();
    LootObject* loot = loot_.get();
    if (!loot) return;
    const float p = loot->SellProgress;
    const bool selling = p > 0;
    if (engine::RectTransform* bar = sellBar.get()) {
        auto* parent = bar->transform().parent() ? engine::RectTransform::Of(bar->transform().parent()->gameObject())
                                                 : nullptr;
        // The progress is used as a share of the parent's width: 0.25 of a parent 80 wide gives a
        // bar of 20.
        if (parent) bar->SetSize({p * parent->width(), bar->height()});
    }
    Show(sellBar, selling);
    Show(sellIcons[1], selling);
    Show(sellIcons[0], !selling);
    // The pick-up prompt gives way while a sale is running and returns when the progress is back
    // at 0.
    Show(pickupPanel, !selling);
}

// --- the price tag ---------------------------------------------------------------------------------------

void PanelPrice::SetCostPrice(int value, IInteraction* t, engine::Vector3 position, int priceType) {
    if (panel) panel->transform().SetLocalScale({kPriceScale, kPriceScale, kPriceScale});
    if (price) price->SetText(std::to_string(value));
    target = t;
    transform().SetPosition(position);
    // A type that matches none of the four leaves all signs off, and the number is shown alone.
    Show(coin, priceType == int(PriceType::Coin));
    Show(core, priceType == int(PriceType::Core));
    Show(hp, priceType == int(PriceType::Hp));
    Show(maxHp, priceType == int(PriceType::MaxHp));
    gameObject().SetActive(true);
}

// --- the message panel -------------------------------------------------------------------------------------

void PanelMessage::ShowPanel(const ITextRead* reader, IInteraction* t, engine::Vector3 position) {
    const std::string s = reader ? reader->GetText() : std::string();
    // A missing reader or an empty text leaves the panel untouched, including a message it may
    // already show.
    if (s.empty()) return;
    if (text) text->SetText(s);
    gameObject().SetActive(true);
    target = t;
    home_ = position;
    transform().SetPosition(position);
}

void PanelMessage::LateUpdate() {
    // Starts from the position given to ShowPanel, not from the current one, so the message comes
    // back down when the tag is gone. The tag can only raise it.
    engine::Vector3 at = home_;
    if (std::optional<float> above = AbovePriceTag(world(), target)) at.y = std::max(at.y, *above);
    transform().SetPosition(at);
}

std::optional<float> AbovePriceTag(engine::World& world, const IInteraction* target) {
    // Without this check a tag that has no target would match a panel that has none.
    if (!target) return std::nullopt;
    for (PanelPrice* tag : world.FindObjectsOfType<PanelPrice>()) {
        if (tag->target != target || !tag->panel) continue;
        engine::Vector3 corners[4];
        tag->panel->GetWorldCorners(corners);
        // The higher of the two corners counts as the top edge, and the gap is already included,
        // so callers add nothing. The first matching tag decides.
        return std::max(corners[1].y, corners[2].y) + kTagGap;
    }
    return std::nullopt;
}

}  // namespace game
