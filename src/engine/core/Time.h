#pragma once
// Frame timing of one world. Scaled time stops while timeScale is 0 (pause);
// unscaled time always runs and serves menus and real-time waits.

#include <cstdint>

namespace engine {

struct TimeState {
    float deltaTime = 0;           // scaled, of the current frame (fixed step inside FixedUpdate)
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall is not replayed in full
    int maxFixedStepsPerFrame = 8;
    double time = 0;               // scaled seconds since the world started
    double unscaledTime = 0;
    double fixedTime = 0;
    double realtimeSinceStartup = 0;
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;

    // How far the frame is from the last fixed step toward the next, 0 to 1;
    // drawing places objects moved on the fixed step by it.
    float fixedStepFraction() const {
        double f = fixedDeltaTime > 0 ? fixedAccumulator / fixedDeltaTime : 0;
        return float(f < 0 ? 0 : (f > 1 ? 1 : f));
    }
};

// The current world's time (see World::Current); zeros when there is none.
// Inside FixedUpdate, deltaTime() is the fixed step, as gameplay code expects.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float timeScale();
void SetTimeScale(float scale);
float time();
float unscaledTime();
float realtimeSinceStartup();
uint64_t frameCount();
}  // namespace Time

}  // namespace engine
