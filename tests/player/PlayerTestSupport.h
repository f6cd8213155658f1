#pragma once
// A world with player creatures in it (no session: the host's rules run and
// broadcasts run at once), an active item kind that counts its uses, and
// helpers for hits and frames.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../weapons/WeaponTestSupport.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "loot/SkillItem.h"
#include "player/PlayerController.h"
#include "player/PlayerObject.h"
#include "weapons/RangedWeaponKinds.h"

namespace game::player_test {

inline constexpr const char* kPlayerSkeleton = R"({
  "bones": [
    {"name": "root"},
    {"name": "MAIN_CTRL", "parent": "root"},
    {"name": "AimPivot", "parent": "MAIN_CTRL", "position": [0, 0.5]},
    {"name": "OneHand", "parent": "AimPivot", "position": [0.4, 0]},
    {"name": "TwoHand", "parent": "AimPivot", "position": [0.3, 0]},
    {"name": "Mask", "parent": "MAIN_CTRL", "position": [0, 1]},
    {"name": "Body", "parent": "MAIN_CTRL", "position": [0, 0.4]}
  ],
  "animations": {
    "idle": {"duration": 1}, "run": {"duration": 0.5}, "dead": {"duration": 0.5}, "hited": {"duration": 0.2},
    "ranged_onehand_idle": {"duration": 1}, "ranged_onehand_attack": {"duration": 0.2},
    "ranged_onehand_reload": {"duration": 1}
  }})";

// An active item that counts its uses and may fail inside them.
struct CountingItem : SkillItem {
    int uses = 0;
    bool fail = false;
    void Active(HumanoidObject& caster, const SkillData& data) override {
        SkillItem::Active(caster, data);
        ++uses;
        if (fail) throw std::runtime_error("broken item");
    }
};

struct PlayerWorld : weapon_test::WeaponWorld {
    // A started player of kind P at a place (Init has run), with a trigger hit box and a capsule body.
    template <class P = PlayerObject>
    P* Player(engine::Vector3 at = {}, float hpMax = 6, const std::function<void(PlayerObject&)>& setup = {}) {
        engine::GameObject* go = world.CreateGameObject("Player");
        go->SetActive(false);
        go->SetLayer(engine::Layers::NameToLayer("Player"));
        go->transform().SetPosition(at);
        go->AddComponent<engine::LookRenderer>();
        auto* sk = go->AddComponent<engine::SkeletonAnimation>();
        sk->SetData(engine::SkeletonData::Parse(kPlayerSkeleton, "player"));
        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        rb->SetFreezeRotation(true);
        auto* capsule = go->AddComponent<engine::CapsuleCollider2D>();
        capsule->SetSize({0.5f, 0.8f});
        auto* hitBox = go->AddComponent<engine::CircleCollider2D>();
        hitBox->SetIsTrigger(true);
        hitBox->SetRadius(0.4f);
        auto* p = go->AddComponent<P>();
        go->AddComponent<PlayerController>();
        p->faction = Faction::Player;
        p->key = "player_test";
        p->SetHpMax(hpMax);
        if (setup) setup(*p);
        go->SetActive(true);
        p->Init(7);
        return p;
    }
    CountingItem* Item(PlayerObject& p, float cd, int countMax) {
        engine::GameObject* go = world.CreateGameObject("Item");
        go->SetActive(false);
        auto* item = go->AddComponent<CountingItem>();
        item->cd = cd;
        item->countMax = countMax;
        go->SetActive(true);
        p.SetupActiveItemFunction(go);
        return item;
    }
    static DamageInfo Hit(float damage) {
        DamageInfo d;
        d.damage = damage;
        d.forceVector = {1, 0};
        return d;
    }
};

}  // namespace game::player_test
