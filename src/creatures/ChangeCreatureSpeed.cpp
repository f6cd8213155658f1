#include "creatures/ChangeCreatureSpeed.h"

#include "creatures/BuffCreater.h"
#include "creatures/CreatureObject.h"
#include "engine/core/ComponentFields.h"
#include "engine/physics/Collider2D.h"

namespace game {
namespace {

constexpr const char* kSlowKind = "BuffSlowDown";
constexpr const char* kSlow = "BuffSlowDown(0.1)";

const auto changeSpeedFields = engine::ComponentFields<ChangeCreatureSpeed>("ChangeCreatureSpeed")
    .Enum<Faction>("faction", &ChangeCreatureSpeed::faction,
                   {{"Neutral", Faction::Neutral}, {"Player", Faction::Player}, {"Monster", Faction::Monster}});

}  // namespace

void ChangeCreatureSpeed::OnTriggerStay2D(engine::Collider2D& other) {
    if (other.isTrigger()) return;
    auto* creature = other.gameObject().GetComponentInChildren<CreatureObject>();
    if (!creature) return;
    if (creature->isClient() && !creature->isServer()) return;  // buffs are the host's
    if (creature->GetFaction() == faction && faction != Faction::Neutral) return;
    // The slow is built by its name, so the area slows as soon as the slow
    // buff's kind is registered; until then it does nothing.
    if (!BuffCreater::IsRegistered(kSlowKind)) return;
    creature->AddBuff(BuffCreater::GetBuff<Buff>(kSlow));
}

}  // namespace game
