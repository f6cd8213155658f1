#pragma once
// The grapefruit: at "attack" it fires at its target from its emitter; at
// "call_help" it alerts every creature of its own side within twice its
// alert distance, itself included.

#include "creatures/CreatureObject.h"

namespace game {

class BulletEmitter;

class GrapefruitObject : public CreatureObject {
public:
    engine::Ref<BulletEmitter> emitter;

    // Host, at every reuse: binds the emitter to this creature.
    void Init(std::optional<int> id = std::nullopt) override;
    void OnSkeletonEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e) override;

private:
    void CallHelp();
};

}  // namespace game
