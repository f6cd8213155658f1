#pragma once
// The healing-zone item and its zone. A use places a fresh zone at the
// caster (host only) that heals every creature standing in it by `healValue`
// once per `interval` seconds until `duration` is up, then switches itself
// off. The other peer sees the healing through the creatures' health.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "loot/SkillItem.h"

namespace game {

class CreatureObject;

class AreaHealItem : public SkillItem {
public:
    std::string fxPrefab;  // the healing-zone template
    float healValue = 1;
    float duration = 5;

    void Active(HumanoidObject& caster, const SkillData& data) override;
};

class AreaHeal : public engine::Component {
public:
    AreaHeal() = default;
    AreaHeal(const AreaHeal& o)
        : Component(o), healValue(o.healValue), interval(o.interval), duration(o.duration),
          healFXPrefab(o.healFXPrefab), targetLayer(o.targetLayer) {}

    float healValue = 1;
    float interval = 1;
    float duration = 5;
    std::string healFXPrefab;
    // Only creatures on this layer are healed.
    std::string targetLayer = "Player";
    float timer = 0;
    std::vector<engine::Ref<CreatureObject>> targetList;

    void Setup(float heal, float seconds) {
        healValue = heal;
        duration = seconds;
    }

    // Starts pulsing at once: the first pulse comes before anyone is inside.
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    engine::Routine Pulse();
    CreatureObject* CreatureOf(engine::Collider2D& other) const;
};

}  // namespace game
