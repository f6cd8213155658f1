/*
 * Keeps all charges of an active item in one number, timer, where each full cd is one use: Awake
 * fills it, Active spends from it and UpdateCD refills it up to cd * countMax.
 */
#include "loot/SkillItem.h"

#include <algorithm>

#include "creatures/Buff.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/net/RemoteCalls.h"
#include "frame/services/SoundComponents.h"
#include "player/PlayerObject.h"

namespace game {
namespace {

const bool registered = [] {
    engine::RegisterClientRpc("RpcActive", &SkillItem::RpcActiveBody);
    return true;
}();

const auto fields = engine::ComponentFields<SkillItem>("SkillItem")
    .Inherits<Item>()
    .Float("activeDuration", &SkillItem::activeDuration)
    .Float("cd", &SkillItem::cd)
    .Int("countMax", &SkillItem::countMax);

}  // namespace

void SkillItem::Awake() { timer = cd * countMax; }

void SkillItem::OnStartClient() {
    if (!isServer()) PlayerObject::OfferCarriedItem(gameObject());
}

void SkillItem::Active(HumanoidObject&, const SkillData&) {
    // With cd 10 and countMax 2, timer goes from 20 to 10 and CanUse still holds. Nothing is
    // checked here, so callers ask CanUse first.
    timer -= cd;
    if (isServer()) SendRpc("RpcActive");
    else if (!isClient()) RpcActiveBody();
}

void SkillItem::UpdateCD(float factor, bool isRatio) {
    const float full = cd * countMax;
    // A timer above the cap, as after SetCountMax lowered the count, is kept and not cut.
    if (timer >= full) return;
    timer = std::min(full, timer + (isRatio ? factor * cd : factor));
}

float SkillItem::DurationRatio() const { return skillBuff ? skillBuff->DurationRatio() : 0; }

void SkillItem::RpcActiveBody() {
    if (auto* sound = GetComponent<SoundMod>()) sound->Play();
}

}  // namespace game
