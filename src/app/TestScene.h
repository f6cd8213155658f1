#pragma once
// The parts of "EngineTestScene" (content/scenes/test/EngineTestScene.json)
// that are the app's own: the scene shows the engine layers at work, and the
// app opens it while the game registers no "Splash" scene. The screenshot
// test checks its shapes by colour at known places, so keep the file in step
// with tests/app/screenshot_test.cpp. Their fields are in AppFields.cpp.

#include <string>
#include <string_view>

#include <vector>

#include "creatures/CreatureObject.h"
#include "damage/DamageEmitter.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class InputPlayer;
class ParticleSystem;
class SkeletonAnimation;
}  // namespace engine

namespace app {

// The hero's creature: the test scene's stand-in for the player creature,
// which faces where it aims rather than where it goes.
class TestHeroCreature : public game::CreatureObject {
protected:
    bool IsPlayer() const override { return true; }
};

// The hero: a physics body driven by input player 0, which the walls, the
// ball, the crate and the chest stop, framed by the game's camera rig. It aims with the mouse (keyboard and
// mouse players) or the right stick (controller players) by turning its
// skeleton's AimPivot bone (overridden, so the animation leaves it to the
// hero), which carries whatever hangs on the bones below it, and faces the
// way it aims by mirroring the skeleton.
class TestHero : public engine::Component {
public:
    float speed = 5;
    // Kept beside the hero where it aims.
    engine::Ref<engine::GameObject> marker;
    // Kicks back when firing.
    engine::Ref<engine::GameObject> gun;
    // Fires the hero's bullets.
    engine::Ref<game::BulletEmitter> muzzle;
    // The one on the object when unset.
    engine::Ref<engine::SkeletonAnimation> skeleton;

    engine::Vector2 aim() const { return aim_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Aim();
    void Shoot();
    // The frame's services at work: a pooled puff of smoke, a strong camera
    // shake, and the scene loaded again through the fade.
    void UseServices(engine::InputPlayer& player);
    // The shot: a real bullet from the emitter at the gun's muzzle.
    void FireBullet();

    engine::Vector2 aim_{1, 0};
};

// The creatures of the scene, on the host: starts the hero's creature, keeps
// a Monster seeking the hero, brings dead creatures back through Init after
// `reviveDelay` seconds, and gives every guest connection a creature of its
// own. A guest shows only the session's creatures, so it hides the hero.
class TestArena : public engine::Component {
public:
    engine::Ref<engine::GameObject> hero;
    std::string monster;     // template
    std::string guestHero;   // template
    engine::Vector2 monsterSpawn{4, -2.5f};
    engine::Vector2 guestSpawn{-4, -1};
    float reviveDelay = 3;

    game::CreatureObject* Monster() const { return monster_.get(); }

    void Start() override;
    void Update() override;

private:
    game::CreatureObject* Make(const std::string& templateName, engine::Vector2 at, int owner);

    engine::Ref<game::CreatureObject> monster_;
    float monsterDeadFor_ = 0, heroDeadFor_ = 0;
    std::vector<std::pair<int, engine::Ref<game::CreatureObject>>> guests_;
};

// The guest's input on its own creature: moves it through its control
// commands (the host receives them as CmdMove). Never disabled.
class TestPilot : public engine::Component, public game::ICreatureController {
public:
    bool IsDisableValue() const override { return false; }
    void Update() override;
};

// A turret of the Monster side: fires at `target` with each emitter below it
// in turn (ring, fan, row, line, fan sequence, thorns in the scene file),
// the first after `first` seconds, then one every `interval` seconds. It
// starts its target creature. Host, or a world without a session.
class TestTurret : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    int ownerId = 900;
    float first = 0.5f;
    float interval = 1.5f;

    // The emitter that fires next.
    size_t next() const { return next_; }

    void Start() override;
    void Update() override;

private:
    std::vector<engine::Ref<game::DamageEmitter>> emitters_;
    float timer_ = 0;
    bool fired_ = false;
    size_t next_ = 0;
};

// Keeps a screen-space object a fixed distance above the bottom middle of the screen.
class BottomAnchor : public engine::Component {
public:
    float margin = 16;
    void LateUpdate() override;
};

// Shakes the camera strongly through the game's shake controller, first
// after `first` seconds, then every `every` seconds (the screenshot test
// looks during the first).
class TestShaker : public engine::Component {
public:
    float first = 1;
    float every = 4;

    void Update() override;

private:
    float next_ = -1;
};

// Lights the GlowOutline on its object while `target` is within `radius`:
// usable things glow when the hero is near.
class TestProximity : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    float radius = 2;

    bool near() const { return near_; }
    void Update() override;

private:
    bool near_ = false;
};

// A chest: "Interaction" (E, or X on a controller) opens it while its
// TestProximity says the hero is near. Opening sets the animator's "open"
// trigger; the clip's events call DropLoot and PlaySound by name.
class TestChest : public engine::Component {
public:
    std::string loot;  // the template thrown out
    int lootCount = 5;
    engine::Ref<engine::ParticleSystem> sparks;

    bool opened() const { return opened_; }
    void Open();
    // Called by the open clip's events.
    void DropLoot();
    void PlaySound(std::string_view clip);

    void Update() override;

private:
    bool opened_ = false;
};

}  // namespace app
