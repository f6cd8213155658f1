#pragma once
// The plain guns: one shot per attack with the base spread. The hunting
// rifle is the same gun under its own name; its template makes the difference.

#include "weapons/RangedWeapon.h"

namespace game {

class NormalRangedWeapon : public RangedWeapon {
protected:
    void AttackInside(const AttackInfo& info) override;
};

class HuntingSnipeGun : public NormalRangedWeapon {};

}  // namespace game
