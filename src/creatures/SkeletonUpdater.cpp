#include "creatures/SkeletonUpdater.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void SkeletonUpdater::Awake() {
    if (!skeleton) skeleton = engine::MakeRef(gameObject().GetComponentInChildren<engine::SkeletonAnimation>(true));
}

void SkeletonUpdater::Update() {
    if (engine::Time::timeScale() > 0) {
        // Time that ran meanwhile was played at its scale; a later pause
        // must not play it again.
        lastInterval = 0;
        return;
    }
    if (!skeleton) return;
    float now = engine::Time::realtimeSinceStartup();
    if (lastInterval == 0) lastInterval = now;
    delta = now - lastInterval;
    lastInterval = now;
    skeleton->Advance(delta);
}

}  // namespace game
