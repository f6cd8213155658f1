/*
 * Reads the clock of the thread's current world, looked up afresh on each call, so the same call
 * can answer differently inside another WorldScope. With no current world, fixedDeltaTime gives
 * 0.02, timeScale gives 1, the other getters give 0 and SetTimeScale does nothing.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine::Time {
namespace {
const TimeState* T() {
    World* w = World::Current();
    return w ? &w->time() : nullptr;
}
}  // namespace

float deltaTime() { return T() ? T()->deltaTime : 0.0f; }
float unscaledDeltaTime() { return T() ? T()->unscaledDeltaTime : 0.0f; }
float fixedDeltaTime() { return T() ? T()->fixedDeltaTime : 0.02f; }
float timeScale() { return T() ? T()->timeScale : 1.0f; }
void SetTimeScale(float scale) {
    if (World* w = World::Current()) w->time().timeScale = scale < 0 ? 0 : scale;
}
float time() { return T() ? float(T()->time) : 0.0f; }
float unscaledTime() { return T() ? float(T()->unscaledTime) : 0.0f; }
float realtimeSinceStartup() { return T() ? float(T()->realtimeSinceStartup) : 0.0f; }
uint64_t frameCount() { return T() ? T()->frameCount : 0; }

}  // namespace engine::Time
