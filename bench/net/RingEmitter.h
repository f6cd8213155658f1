#pragma once
// The heavy-room benchmarks' bullet source: a ring emitter of 16 shots at 6
// units a second, carried 40 units, one damage each.

#include <string>

#include "damage/DamageEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace bench_support {

inline game::BulletSetAround* AddRingEmitter(engine::World& w, engine::Vector3 at, const std::string& shot) {
    engine::GameObject* go = w.CreateGameObject("Emitter");
    go->transform().SetPosition(at);
    auto* e = go->AddComponent<game::BulletSetAround>();
    e->damageEntity = shot;
    e->bulletCount = 16;
    e->speed = 6;
    e->range = 40;
    e->damage = 1;
    e->offset = 0.3f;
    return e;
}

}  // namespace bench_support
