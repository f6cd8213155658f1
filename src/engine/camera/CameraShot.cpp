/*
 * Moves each shot toward a goal worked out from its target group, and supplies the noise that
 * shakes the camera. Awake and OnEnable record shots and their enable order in a per-world list,
 * which EnabledShots filters for the camera phase. Step then runs down the shake, asks Goal for
 * the wanted centre and size, and closes part of the distance; the first Step snaps instead.
 */
#include "engine/camera/CameraShot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

namespace {
struct ShotOrder {
    uint64_t next = 0;
    std::vector<Ref<CameraShot>> shots;
};
}  // namespace

std::vector<CameraShot*> CameraShot::EnabledShots(World& w) {
    auto& list = w.Singleton<ShotOrder>().shots;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r; }), list.end());
    std::vector<CameraShot*> out;
    for (auto& r : list)
        if (r->isActiveAndEnabled()) out.push_back(r.get());
    return out;
}

void CameraNoise::Seed(uint64_t seed) {
    Random r(seed);
    for (float& o : offsets_) o = r.value();
}

Vector2 CameraNoise::Step(float dt) {
    // The phase is accumulated rather than computed from total time, so a change of frequency or
    // gain alters the speed without a jump in the offset.
    phase_ += double(dt) * double(frequency) * double(frequencyGain);
    const double tau = 6.283185307179586;
    double p = phase_;
    // Two sines of unrelated periods per axis read as a random wobble.
    double x = 0.6 * std::sin(tau * (p + offsets_[0])) + 0.4 * std::sin(tau * (2.31 * p + offsets_[1]));
    // The factors 0.6 and 0.4 sum to 1, so neither axis exceeds amplitude times its gain.
    double y = 0.6 * std::sin(tau * (1.13 * p + offsets_[2])) + 0.4 * std::sin(tau * (2.73 * p + offsets_[3]));
    float a = amplitude * amplitudeGain;
    return {float(x) * a, float(y) * a};
}

void CameraShot::Awake() {
    world().Singleton<ShotOrder>().shots.emplace_back(this);
    // Goal holds size_ while a group has nothing to frame, so it must start at the authored size.
    size_ = orthographicSize;
    noise.Seed(world().random().seed() ^ (uint64_t(world().Singleton<ShotOrder>().next) * 0x9E3779B97F4A7C15ull));
}

void CameraShot::OnEnable() { enableOrder_ = ++world().Singleton<ShotOrder>().next; }

void CameraShot::Shake(float amplitude, float frequency, float duration) {
    noise.amplitudeGain = amplitude;
    noise.frequencyGain = frequency;
    shakeLeft_ = duration > 0 ? duration : 0;
    if (shakeLeft_ == 0) {
        noise.amplitudeGain = idleAmplitude;
        noise.frequencyGain = idleFrequency;
    }
}

void CameraShot::Goal(float aspect, Vector2& pos, float& size) const {
    pos = position();
    size = size_;
    CameraTargetGroup* g = follow.get();
    if (!g) {
        size = orthographicSize;
        return;
    }
    if (!g->HasTargets()) return;  // nothing to frame: hold
    pos = g->Center();
    Vector2 h = g->HalfExtents(pos);
    // The larger need of the two axes wins: half extents (12, 3) at aspect 2 need max(3, 6) = 6,
    // and a fill of 0.75 makes that size 8.
    float needed = std::max(h.y, h.x / std::max(aspect, 0.1f)) / std::max(framingFill, 0.05f);
    // The inner max keeps the clamp's bounds in order when the maximum is set below the minimum.
    size = Mathf::Clamp(needed, minOrthographicSize, std::max(minOrthographicSize, maxOrthographicSize));
    // Held to its size limit, the frame leaves the weighted centre only as far
    // as it must to keep the whole group in its filled part, and centres on
    // the group's box once even that cannot hold it.
    Vector2 lo, hi;
    if (!g->Box(lo, hi)) return;
    const float fill = std::max(framingFill, 0.05f);
    const Vector2 half{size * std::max(aspect, 0.1f) * fill, size * fill};
    auto hold = [](float c, float low, float high, float h) {
        // With a box from -4 to 10 and h = 8, the centre may lie between 2 and 4, so a weighted
        // centre of 0 moves to 2.
        return high - low <= 2 * h ? Mathf::Clamp(c, high - h, low + h) : (low + high) * 0.5f;
    };
    pos = {hold(pos.x, lo.x, hi.x, half.x), hold(pos.y, lo.y, hi.y, half.y)};
}

void CameraShot::Snap(float aspect) {
    Vector2 pos;
    Goal(aspect, pos, size_);
    Vector3 p = transform().position();
    transform().SetPosition({pos.x, pos.y, p.z});
    placed_ = true;
}

void CameraShot::Step(float dt, float unscaledDt, float aspect) {
    if (shakeLeft_ > 0) {
        shakeLeft_ -= dt;
        if (shakeLeft_ <= 0) {
            shakeLeft_ = 0;
            noise.amplitudeGain = idleAmplitude;
            noise.frequencyGain = idleFrequency;
        }
    }
    if (!placed_) {
        Snap(aspect);
        return;
    }
    Vector2 goal;
    float goalSize;
    Goal(aspect, goal, goalSize);
    // The exponential form makes the motion independent of frame rate: for a fixed goal, two steps
    // of 0.1 s close as much as one of 0.2 s.
    auto approach = [unscaledDt](float tau) { return tau > 0 ? 1.0f - std::exp(-unscaledDt / tau) : 1.0f; };
    Vector2 pos = position();
    pos += (goal - pos) * approach(damping);
    size_ += (goalSize - size_) * approach(sizeDamping);
    Vector3 p = transform().position();
    transform().SetPosition({pos.x, pos.y, p.z});
}

}  // namespace engine
