/*
 * Fires the scene's guns from a per-frame loop gated by one flag. Start gathers the guns and wires
 * the buttons; the idle and fire buttons only set isFired, which Update reads, while reload acts
 * on the guns directly and leaves the flag alone.
 */
#include "weapons/GunTest.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "weapons/RangedWeapon.h"

namespace game {
namespace {

const auto fields = engine::ComponentFields<GunTest>("GunTest")
    .Bool("isFired", &GunTest::isFired)
    .Ref("idleButton", &GunTest::idleButton)
    .Ref("fireButton", &GunTest::fireButton)
    .Ref("reloadButton", &GunTest::reloadButton);

}  // namespace

AttackInfo GunTest::AttackRecordOf(const RangedWeapon& gun) {
    AttackInfo info;
    info.ownerID = 0;
    info.faction = Faction::Neutral;
    info.aimPivot = gun.transform().position();
    info.direction = {1, 0};
    info.accumulatedLevel = 0;
    info.critRateAdd = 0;
    return info;
}

void GunTest::Start() {
    // Keeps a second Start from adding each gun twice.
    if (!collected_) {
        collected_ = true;
        for (RangedWeapon* gun : world().FindObjectsOfType<RangedWeapon>()) guns.push_back(engine::MakeRef(gun));
    }
    engine::Ref<GunTest> self = engine::MakeRef(this);
    auto wire = [&](engine::Button* button, void (GunTest::*what)()) {
        if (button)
            button->onClick.AddListener([self, what] {
                // The button may outlive the bench, so the reference is resolved at the click.
                if (GunTest* g = self.get()) (g->*what)();
            });
    };
    wire(idleButton.get(), &GunTest::SetGunStatusIdle);
    wire(fireButton.get(), &GunTest::SetGunStatusFire);
    wire(reloadButton.get(), &GunTest::SetGunStatusReloadMagazine);
}

void GunTest::Update() {
    if (!isFired) return;
    for (const auto& ref : guns) {
        RangedWeapon* gun = ref.get();
        // A destroyed or switched-off gun is skipped, and CanAttack sets the pace, as this loop
        // asks it each frame.
        if (!gun || !gun->gameObject().activeInHierarchy() || !gun->CanAttack()) continue;
        gun->Attack(AttackRecordOf(*gun));
    }
}

void GunTest::SetGunStatusReloadMagazine() {
    for (const auto& ref : guns)
        if (RangedWeapon* gun = ref.get()) gun->Reload(nullptr);
}

}  // namespace game
