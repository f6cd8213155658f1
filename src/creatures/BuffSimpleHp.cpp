/*
 * Puts the holder into heart mode on cast, then answers each proposed change of maximum health,
 * health or shield with a value a small step away. OnCast sets the maximum outright, while later
 * changes pass through the three hooks. The robot's hearts are set both at the cast and when a
 * robot is loaded.
 */
#include "creatures/BuffSimpleHp.h"

#include "creatures/BuffCreater.h"
#include "creatures/CharacterPorts.h"
#include "creatures/CreatureObject.h"
#include "engine/core/GameObject.h"
#include "frame/ports/IPlayerObject.h"

namespace game {

namespace {
const BuffConstructor<BuffSimpleHp, int> regSimpleHp("BuffSimpleHp");

// One step toward the proposal.
float Step(float current, float proposed) {
    // A fractional proposal still moves a whole point: from 2, a proposed 2.5 gives 3.
    if (proposed > current) return current + 1;
    if (proposed < current) return current - 1;
    return current;
}
}  // namespace

BuffSimpleHp::BuffSimpleHp(int hearts) : maxHp(hearts) { isUnique = true; }

bool BuffSimpleHp::OnCast(CreatureObject& creature) {
    if (!Buff::OnCast(creature)) return false;
    // Not yet in the list: these changes are made whole.
    creature.MaxHPChange(float(maxHp) - creature.HpMax());
    creature.HealShield(0);
    if (auto* player = dynamic_cast<IPlayerObject*>(&creature)) {
        player->ChangeHpUIMode(HpUIMode::Heart);
        if (player->IsRobotDriver()) SetRobotHearts();
    }
    return true;
}

float BuffSimpleHp::OnHpMaxChange(float current, float proposed) { return Step(current, proposed); }

float BuffSimpleHp::OnHpChange(float current, float proposed) {
    // The limit is strict: from 1, a proposed 9 gives 2 and a proposed 10 gives 3.
    if (proposed > current + 8) return current + 2;
    return Step(current, proposed);
}

float BuffSimpleHp::OnShieldChange(float current, float proposed) { return Step(current, proposed); }

void BuffSimpleHp::OnLoadRobot(RobotObject&) { SetRobotHearts(); }

int BuffSimpleHp::RobotHearts() const {
    if (CreatureObject* holder = target.get())
        for (const auto& b : holder->buffList)
            if (BuffCreater::NameOf(*b) == kRobotTalent) return 2;
    return 1;
}

void BuffSimpleHp::SetRobotHearts() {
    auto* player = dynamic_cast<IPlayerObject*>(target.get());
    engine::GameObject* robot = player ? player->RobotObject() : nullptr;
    auto* health = robot ? robot->GetComponent<IRobotHealth>() : nullptr;
    // A holder that is no player, has no robot, or whose robot lacks the health component ends
    // here, so player is not null below.
    if (!health) return;
    const float hearts = float(RobotHearts());
    health->SetRobotHp(hearts, hearts);
    player->RobotHpChangedInvoke();
}

}  // namespace game
