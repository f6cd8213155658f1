#pragma once
// The two buffs the tutorial gives its player. Both hold things only the
// tutorial scene has (a point of the scene, the scene's own flags), so no
// text form can name them: they are made in code and never saved (neither
// is resident).

#include <memory>
#include <vector>

#include "creatures/Buff.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

// The tutorial's player never dies: asked before the other buffs, it revives
// the player with 20 more health at the revive point, which the tutorial
// moves from room to room. The buff stays for the whole tutorial.
class GuideBuffAutoRevive : public Buff {
public:
    static constexpr float kHeal = 20;

    explicit GuideBuffAutoRevive(engine::Ref<engine::GameObject> revivePos);

    engine::Ref<engine::GameObject> revivePos;

    // Host: revive, heal, the healing effect and the move to the point on every peer.
    void BeforeKilled() override;
};

// Tells the tutorial that a player took a weapon: entry `index` of the
// shared flags is set when the holder adds one. An index outside the flags
// sets nothing.
class GuideBuffPickupWeapon : public Buff {
public:
    GuideBuffPickupWeapon(std::shared_ptr<std::vector<bool>> bools, int index);

    std::shared_ptr<std::vector<bool>> bools;
    int index = 0;

    void OnAddWeapon(Weapon& weapon) override;
};

}  // namespace game
