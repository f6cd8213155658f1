#pragma once
// The little cactus: hides in the ground and comes out to fire a ring of
// thorns; hidden, its body cannot be hit. Its appear and hide animations
// switch it at their "sound_appear" and "sound_hide" events.

#include "creatures/CreatureObject.h"

namespace engine {
class Collider2D;
}

namespace game {

class BulletSetAround;

class LittleCactusObject : public CreatureObject {
public:
    engine::Ref<BulletSetAround> emitter;
    // The cactus's own collider, enabled only while it is out of the ground;
    // the template may name it, else the one on its own object is taken.
    engine::Ref<engine::Collider2D> bodyArea;

    // True while the cactus is in the ground (the tree's hide condition reads it).
    bool IsHide() const { return isHide_; }

    // Once per object: finds the body collider when the template named none.
    void Awake() override;
    // Host, at every reuse: binds the emitter and starts hidden.
    void Init(std::optional<int> id = std::nullopt) override;
    void OnSkeletonEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e) override;

    // Every peer: the shot's muzzle effect.
    void RpcEmitParticleBody(engine::Vector3 pos);

private:
    void SetHidden(bool hidden);
    bool isHide_ = true;
};

}  // namespace game
