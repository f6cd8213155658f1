#pragma once
// The gun bench of "GunTest" (content/scenes/test/GunTest.json): every
// ranged weapon of the weapon table stands in the scene with nobody holding
// it. On start the bench takes the scene's ranged weapons once (weapons that
// come later are not its own); while fired, each of them that is ready
// attacks to the right from where it stands, as a neutral attacker with no
// creature behind it. Three screen buttons switch it: idle, fire, reload.

#include <vector>

#include "engine/core/Component.h"
#include "frame/ports/CombatRecords.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class RangedWeapon;

class GunTest : public engine::Component {
public:
    std::vector<engine::Ref<RangedWeapon>> guns;
    bool isFired = false;
    engine::Ref<engine::Button> idleButton, fireButton, reloadButton;

    void SetGunStatusIdle() { isFired = false; }
    void SetGunStatusFire() { isFired = true; }
    // Each gun starts its own reload, if it takes one now.
    void SetGunStatusReloadMagazine();

    // The record each gun attacks with: no owner, neutral, from the gun's
    // position to the right, uncharged.
    static AttackInfo AttackRecordOf(const RangedWeapon& gun);

    void Start() override;
    void Update() override;

private:
    bool collected_ = false;
};

}  // namespace game
