#pragma once
// The motion of everything thrown out into a room: a ground point (the
// shadow) that slides, slows and bounces off walls, and a height above it
// that rises and falls under gravity with ever smaller bounces, while the
// sprite spins. Every value is per fixed step; no physics body moves it,
// only one short circle cast for walls. Coins, cores and fragments derive.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkBehaviour.h"
#include "frame/ports/IDropObject.h"

namespace engine {
class LookRenderer;
}

namespace game {

class SoundMod;

class DropObject : public engine::NetworkBehaviour, public IDropObject {
public:
    // --- fields, in declaration order --------------------------------------------------
    bool onlyServer = false;      // the motion runs on the host only
    std::string finalLayer;       // sorting layer taken when the drop ends; empty keeps it
    float speedMin = 0.03f, speedMax = 0.05f;
    float speed = 0;
    float verticalSpeedMin = 0.03f, verticalSpeedMax = 0.06f;
    float verticalSpeed = 0;
    float casingHeight = 0;
    float gravity = -0.004f;
    float verticalSpeedStartMin = 0.005f;  // the drop ends once a bounce would start at or below it
    float verticalSpeedStart = 0;
    float directionMin = -30, directionMax = 30;
    // Never normalised: its length scales the ground movement.
    engine::Vector3 direction;
    float angle = 0;
    float angularSpeed = 0;
    float angularSpeedMin = -2, angularSpeedMax = 2;
    float bounce_min = 0.01f, bounce_max = 0.02f;
    engine::Vector3 shadowPosition;
    engine::Ref<SoundMod> soundMod;  // played at launch; may be empty
    bool isDropEnd = false;
    std::function<void()> OnDropEnd;
    engine::Ref<engine::LookRenderer> sr;
    std::string initalLayer;
    bool isNetwork = false;

    // --- virtual operations, in slot order ---------------------------------------------
    // Creation, on every peer: finds the renderer and its first layer.
    void Awake() override;
    // Launches the drop from where the object stands now.
    void SetDirection(engine::Vector3 direction) override;
    // Ends the drop: the motion stops here.
    virtual void End();
    // One step of the motion, on every peer (host only with onlyServer).
    void FixedUpdate() override;

    void SetDirection(engine::Vector3 direction, int yOrder);
    // Lower objects draw in front: order = -trunc(y * 100).
    void ChangeSortingOrder();
    // Host: a sorting layer for every peer (directly when not networked).
    void SetLayer(const std::string& layer);
    void RpcSetLayer(const std::string& layer);

    // The object's own collider touched another: bounce off it.
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

protected:
    // This peer decides (the host, or a world without a session).
    bool IsHostSide() const { return isServer() || !isClient(); }
    // Whether the motion runs on this peer.
    bool MovesHere() const { return !onlyServer || IsHostSide(); }
    // The drop step itself, for the pick-ups' steps.
    void DropStep();
};

}  // namespace game
