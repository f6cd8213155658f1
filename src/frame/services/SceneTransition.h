#pragma once
// The scene fade: a full-screen cover fades in, every peer loads the next
// scene, and the cover fades out again once every peer is ready. Every scene
// change during play goes through it (by way of the room-state store, whose
// persistent object carries it). The ramps count frames, not time: ten steps
// of 0.1, at the same pace while the game is paused.
//
// The guest shows the host's fades: its connection object runs GuestFadeOut
// and GuestFadeIn on this component when the host's broadcasts arrive, and
// sets the cover to 1 on RpcFadeOutEnd.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"

namespace engine {
class Renderer;
}

namespace game {

class SceneTransition : public engine::Component {
public:
    SceneTransition() = default;
    SceneTransition(const SceneTransition& o) : Component(o), canvasGroup(o.canvasGroup) {}

    // The full-screen cover whose opacity the fade sets.
    engine::Ref<engine::Renderer> canvasGroup;

    // The fade on the room-state store's object; without a store, any live
    // one, else one made persistent from the "SceneStorageManager" template.
    static SceneTransition* Instance();

    // Fades out, runs `callback` (may be empty) while the screen is covered,
    // loads the scene on every peer, and fades in after the load.
    void LoadScene(const std::string& sceneName, std::function<void()> callback = {});

    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    bool IsFading() const { return isFading; }
    void SetIsFading(bool value) { isFading = value; }
    // Clear at once: opacity 0, not fading.
    void ClearFading();

    // The guest's ramps: out from where the cover is to 1 (still fading
    // after), and in from 1 to 0 (not fading after).
    engine::Routine GuestFadeOut();
    engine::Routine GuestFadeIn();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine FadeOut(std::string sceneName, std::function<void()> callback);
    engine::Routine FadeIn();
    void OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode mode);
    // One frame of a ramp: the cover moves by delta, held within 0 and 1.
    void StepCover(float delta);
    // Every player creature that exists holds (or releases) the immunity key.
    static void SetPlayersHurtable(bool hurtable);

    float alpha = 0;
    bool isFading = false;
    engine::RoutineHandle fadeInRoutine;
    engine::ConnectionId sceneLoaded_ = 0;
};

}  // namespace game
