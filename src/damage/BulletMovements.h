#pragma once
// Components that bend a bullet's path. Each installs its own movement on the
// bullet of its object when enabled (homing at priority 100, the others at 0)
// and puts the straight flight back when disabled. They run in the bullet's
// physics step on every peer, so the guest's copy flies the same path with
// the synchronised speed.
//
// Those added at run time remove themselves on disable (the defaults), so a
// pooled bullet flies straight at its next use.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Renderer;
}

namespace game {

class Bullet;
class CreatureObject;
class SoundMod;

// The shared enable and disable of the movements.
class BulletMovement : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    engine::Ref<Bullet> bullet;

protected:
    virtual int Priority() const { return 0; }
    virtual bool RemovesItself() const = 0;
    // The own set-up when enabled with a bullet.
    virtual void Begin() {}
    // One step of flight of the bullet.
    virtual void Move(Bullet& b) = 0;
    // The distance flown in this step.
    static float Step(const Bullet& b);
};

// A spiral that opens up: turns fewer degrees per unit the farther it flies.
class BulletMovementVortex : public BulletMovement {
public:
    float rotate = 60, rotateSubRate = 1, minRotate = 30;
    bool autoDestroy = true;
    float timer = 0;

protected:
    bool RemovesItself() const override { return autoDestroy; }
    void Begin() override;
    void Move(Bullet& b) override;
};

// A zig-zag of growing turns that flips when it passes maxRotate.
class BulletMovementMultiVortex : public BulletMovement {
public:
    float maxRotate = 60, rotateAddRate = 1;
    bool isRandomTimer = false, autoDestroy = true;
    float timer = 0, rate = 0;

protected:
    bool RemovesItself() const override { return autoDestroy; }
    void Begin() override;
    void Move(Bullet& b) override;
};

// A wave whose swing grows slower: one radian either side of the first heading.
class BulletMovementSine : public BulletMovement {
public:
    float amplitude = 0.2f, amplitudeAddRate = 0.3f;
    float timer = 0;

protected:
    bool RemovesItself() const override { return true; }
    void Begin() override;
    void Move(Bullet& b) override;
};

// One random turn within ±maxAngle per unit flown.
class BulletMovementRandom : public BulletMovement {
public:
    float maxAngle = 60, coolDown = 0.5f;
    float timer = 0;

protected:
    bool RemovesItself() const override { return true; }
    void Move(Bullet& b) override;
};

// Drifts upward: the upward speed grows by addRate a second up to maxRate.
class BulletMovementFloat : public BulletMovement {
public:
    float addRate = 5, maxRate = 20;

protected:
    bool RemovesItself() const override { return false; }
    void Move(Bullet& b) override;
};

// Homes on the creature of another side nearest the point 3 units ahead.
class BulletMovementTrack : public BulletMovement {
public:
    float maxTrackAngle = 90, trackRate = 1.0f / 3;
    bool isAutoDestroy = true;
    engine::Ref<CreatureObject> trackTarget;

protected:
    int Priority() const override { return 100; }
    bool RemovesItself() const override { return isAutoDestroy; }
    void Begin() override;
    void Move(Bullet& b) override;

private:
    void ChooseTarget(Bullet& b);
    // The signed angle from the facing to the target's centre, in (-180, 180].
    float AngleTo(const Bullet& b, const CreatureObject& target) const;
};

// A casing or object thrown along the ground: falls, bounces and spins.
class BulletMovementDrop : public BulletMovement {
public:
    std::string finalLayer;
    float speed = 0;
    float verticalSpeedBegin = 2, verticalSpeed = 0;
    float casingHeightBegin = 0.5f, casingHeight = 0;
    float gravity = -9.8f;
    engine::Vector3 direction;
    float angle = 0;
    float angularSpeedMin = -720, angularSpeedMax = 720, angularSpeed = 0;
    float bounce = 0.5f;
    engine::Vector3 shadowPosition;
    bool isStopped = true;
    engine::Ref<SoundMod> soundMod;
    engine::Ref<engine::Renderer> sr;
    std::string initalLayer;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

protected:
    bool RemovesItself() const override { return false; }
    void Move(Bullet& b) override;

private:
    engine::Routine StartAfterAFrame();
    void Bounce();
    void Stop();
    void UpdateSortingOrder();
};

}  // namespace game
