#pragma once
// Components that choose which variant of an object is shown. Room
// decorations decide once, on the host: the choice is written into the
// room's stored state (so a revisited room repeats it) and sent to every
// peer by a remote call. Without a session a peer is its own host.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkBehaviour.h"

namespace engine {
class Animator;
class LookRenderer;
}  // namespace engine

namespace game {

// Shown or hidden once per room: hidden with the chance `possibility`.
// Stored key "IsHide".
class ProbablyHide : public engine::NetworkBehaviour {
public:
    float possibility = 0.5f;
    std::optional<bool> isHide;  // unset until chosen or restored

    void Awake() override;
    void Start() override;
    // Every peer, the host included: shows (true) or hides the object.
    void RpcHide(bool isShow);
};

// Exactly one of `rooms` active, chosen by the weights `rates`.
// Stored key "Index".
class RandomActiveChild : public engine::NetworkBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> rooms;
    std::vector<float> rates;
    int index = -1;

    void Awake() override;
    void Start() override;
    // Every peer, the host included: every variant is activated (so each runs
    // its creation steps), then all but the one at `newIndex` are hidden. An
    // index outside `rooms` is logged and ignored.
    void RpcInit(int newIndex);
};

// A look of `spriteList` at random on each enable, popping in from 0.3 of
// its size when isScaleIn. An empty list chooses nothing.
class RandomSprite : public engine::Component {
public:
    std::vector<std::string> spriteList;  // look names
    bool isScaleIn = false;
    engine::Ref<engine::LookRenderer> sr;

    void Awake() override;
    void OnEnable() override;
};

// Starts its object's animator after a random wait of up to a second, so
// identical decorations move out of step. Where animations are too costly
// (consoles and phones) it removes the animator instead.
class RandomAnimator : public engine::Component {
public:
    engine::Ref<engine::Animator> _animator;
    float timer = 0;
    float randomTime = 0;

    void Awake() override;
    void Update() override;
};

}  // namespace game
