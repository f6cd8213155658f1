#include "creatures/BuffSaveMoney.h"

#include "creatures/BuffCreater.h"
#include "creatures/CreatureObject.h"
#include "engine/core/Transform.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"

namespace game {

namespace {
const BuffConstructor<BuffSaveMoney, int> regSaveMoney("BuffSaveMoney");
}

BuffSaveMoney::BuffSaveMoney(int coins) : coin(coins) { isUnique = true; }

// The coins add up; the buff is endless, so there is no timer to restart.
void BuffSaveMoney::Merge(Buff& sameBuff) {
    if (auto* other = dynamic_cast<BuffSaveMoney*>(&sameBuff)) coin += other->coin;
}

void BuffSaveMoney::BeforeKilled() {
    CreatureObject* holder = target.get();
    if (!holder) return;
    CoinDropEvent e(coin, holder->Center().position());
    e.isDropFromPlayer = true;
    e.isDropAlone = coin < kDropAloneBelow;
    EventDispatcher::Instance().Raise(e);
    holder->RemoveBuff(this);
}

}  // namespace game
