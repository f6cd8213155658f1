/*
 * Applies the effects of items that are used up on pick-up. Each kind's OnLoot first runs
 * ConsumableItem::OnLoot, which does the common Item work and hides the object on every peer, and
 * then applies its own effect to the holder as a player. The object is only deactivated, so the
 * effect code can still read its fields. The heal and shield items also build their description
 * text on request.
 */
#include "loot/ConsumableItem.h"

#include <fmt/format.h>

#include "creatures/Skill.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/l10n/Localization.h"
#include "engine/net/RemoteCalls.h"
#include "frame/GlobalFunction.h"
#include "player/PlayerObject.h"
#include "weapons/Weapon.h"

namespace game {
namespace {

const bool registered = [] {
    engine::RegisterClientRpc("RpcSetActiveFalse", &ConsumableItem::RpcSetActiveFalse);
    return true;
}();

const auto consumable = engine::ComponentFields<ConsumableItem>("ConsumableItem").Inherits<Item>();
const auto heal = engine::ComponentFields<HealItem>("HealItem")
    .Inherits<ConsumableItem>()
    .Float("healValue", &HealItem::healValue);
const auto shield = engine::ComponentFields<HealShieldItem>("HealShieldItem").Inherits<ConsumableItem>();
const auto star = engine::ComponentFields<StarItem>("StarItem").Inherits<ConsumableItem>();
const auto slot = engine::ComponentFields<AddBuffCountItem>("AddBuffCountItem").Inherits<ConsumableItem>();
const auto relic = engine::ComponentFields<MonumentItem>("MonumentItem").Inherits<ConsumableItem>();
// There is no Inherits here: the list is a plain component, not an Item.
const auto relics = engine::ComponentFields<MonumentItemData>("MonumentItemData")
    .List<std::string>("monumentItems", &MonumentItemData::monumentItems);

// A term's text with `value` in place of its first placeholder.
std::string WithValue(engine::World& w, std::string_view term, const std::string& value) {
    // Only the first "{0}" is replaced, its three characters giving way to the value: "+{0} HP"
    // with 2.5 becomes "+2.5 HP". A text without the placeholder comes back unchanged.
    std::string text = w.Singleton<engine::Localization>().GetTranslation(term);
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace

// The cast is on a pointer, so a holder that is not a player gives null instead of throwing.
PlayerObject* ConsumableItem::AsPlayer(IWeaponHolder& host) { return dynamic_cast<PlayerObject*>(&host); }

void ConsumableItem::OnLoot(IWeaponHolder& host) {
    Item::OnLoot(host);
    // The host sends the call and a world without a session runs the body itself; a guest does
    // nothing here and waits for the host's call.
    if (isServer()) SendRpc("RpcSetActiveFalse");
    else if (!isClient()) RpcSetActiveFalse();
}

void ConsumableItem::RpcSetActiveFalse() {
    // This lifts the object's protection from scene loads, so that the hidden item goes with the
    // next one instead of piling up.
    GlobalFunction::CanDestroyOnLoad(&gameObject());
    gameObject().SetActive(false);
}

// --- heal and shield ------------------------------------------------------------------------

void HealItem::Start() { infoTerm.clear(); }

std::optional<std::string> HealItem::Info() const {
    // The text is built anew at each call, so it follows the present healValue and translation.
    return WithValue(world(), "item_healHp_info", fmt::format("{}", healValue));
}

void HealItem::OnLoot(IWeaponHolder& host) {
    ConsumableItem::OnLoot(host);
    // The skill takes the amount and the player, and takes effect only through Cast.
    SkillHealHp(healValue, AsPlayer(host)).Cast();
}

void HealShieldItem::Start() { infoTerm.clear(); }

std::optional<std::string> HealShieldItem::Info() const { return WithValue(world(), "item_healShield_info", "1"); }

void HealShieldItem::OnLoot(IWeaponHolder& host) {
    ConsumableItem::OnLoot(host);
    SkillHealShield(AsPlayer(host)).Cast();
}

// --- star, card slot, relic ------------------------------------------------------------------

void StarItem::OnLoot(IWeaponHolder& host) {
    ConsumableItem::OnLoot(host);
    PlayerObject* p = AsPlayer(host);
    Weapon* w = p ? p->CurrentWeapon() : nullptr;
    if (!w) {
        // Used up all the same, like every consumable.
        engine::Log::Warning("StarItem: the player holds no weapon; the star is lost");
        return;
    }
    // The new star counts from the weapon's initial rate: an initial 2 gives 3.
    p->UpdateCurrentWeaponStar(w->InitalStarRate() + 1);
}

void AddBuffCountItem::OnLoot(IWeaponHolder& host) {
    ConsumableItem::OnLoot(host);
    // The maximum is read and written back one higher, so 3 becomes 4 and further items add up.
    if (PlayerObject* p = AsPlayer(host)) p->SetWeaponBuffCountMax(p->WeaponBuffCountMax() + 1);
}

void MonumentItem::OnLoot(IWeaponHolder& host) {
    ConsumableItem::OnLoot(host);
    PlayerObject* p = AsPlayer(host);
    if (!p) return;
    // A buff that could not be added is only logged; the relic's id is still recorded below. An
    // empty buff is not tried at all.
    if (!buff.empty() && !p->AddBuffText(buff)) engine::Log::Warning("MonumentItem {}: its buff \"{}\" was not added", id, buff);
    p->AddMonument(id);
}

}  // namespace game
