/*
 * Turns the world's enabled shots into one camera position and size each frame. A rig registers
 * with a per-world system in Awake; that system's LateUpdate hook steps the shots first and then
 * updates the active rigs, so a rig reads shot positions of the same frame. The blended result
 * stays in out_ and outSize_, while the sequence override and the noise go only into what the
 * camera receives, so neither leaks into a later blend.
 */
#include "engine/camera/CameraRig.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

// Runs the world's rigs in the camera phase (LateUpdate hooks).
class CameraRigSystem {
public:
    // The hook holds this system's address and a reference to the world, so both must stay in
    // place for as long as it can run.
    explicit CameraRigSystem(World& w) {
        w.AddHook(FramePhase::LateUpdate, [this, &w] { Step(w); });
    }
    void Add(CameraRig* r) { rigs_.emplace_back(r); }

private:
    void Step(World& w) {
        const TimeState& t = w.time();
        Vector2 screen = w.Singleton<RenderSystem>().screenSize();
        float aspect = screen.x / std::max(screen.y, 1.0f);
        for (CameraShot* s : CameraShot::EnabledShots(w)) s->Step(t.deltaTime, t.unscaledDeltaTime, aspect);
        rigs_.erase(std::remove_if(rigs_.begin(), rigs_.end(), [](const auto& r) { return !r; }), rigs_.end());
        // Walks a copy, so a rig registered during an update cannot invalidate the loop.
        for (auto& r : std::vector<Ref<CameraRig>>(rigs_))
            if (r && r->isActiveAndEnabled()) r->UpdateRig(t.deltaTime, t.unscaledDeltaTime);
    }
    std::vector<Ref<CameraRig>> rigs_;
};

// Eases in and out: 0.25 gives 0.156, 0.5 gives 0.5, and input outside 0 to 1 is clamped.
float SmoothStep(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3 - 2 * t);
}

}  // namespace

CameraRig* CameraRig::main() {
    Camera* c = Camera::main();
    return c ? c->GetComponent<CameraRig>() : nullptr;
}

Camera* CameraRig::camera() const { return GetComponentInChildren<Camera>(true); }

void CameraRig::Awake() { world().Singleton<CameraRigSystem>().Add(this); }

void CameraRig::SetSequenceOverride(Vector2 position, float size, float weight) {
    overridePos_ = position;
    overrideSize_ = size;
    overrideWeight_ = Mathf::Clamp01(weight);
    overrideFrame_ = world().time().frameCount;
}

void CameraRig::UpdateRig(float dt, float unscaledDt) {
    CameraShot* best = nullptr;
    for (CameraShot* s : CameraShot::EnabledShots(world())) {
        if (!best || s->priority > best->priority ||
            (s->priority == best->priority && s->enableOrder() > best->enableOrder()))
            best = s;
    }
    // A change in mid-blend starts again from the current output, so the picture does not jump.
    // The very first placement cuts.
    if (best != live_.get()) {
        if (placed_ && blendTime > 0) {
            blending_ = true;
            blendElapsed_ = 0;
            blendFrom_ = out_;
            blendFromSize_ = outSize_;
        }
        live_ = MakeRef(best);
    }

    // Without an enabled shot the rig holds its last output, or the camera's own placement on the
    // first update.
    Vector2 target = out_;
    float targetSize = outSize_;
    if (Camera* cam = camera(); cam && !placed_) {
        target = cam->transform().position().xy();
        targetSize = cam->orthographicSize;
    }
    if (best) {
        target = best->position();
        targetSize = best->size();
    }
    if (blending_) {
        blendElapsed_ += unscaledDt;
        float a = SmoothStep(blendElapsed_ / blendTime);
        out_ = Vector2::Lerp(blendFrom_, target, a);
        outSize_ = Mathf::Lerp(blendFromSize_, targetSize, a);
        if (blendElapsed_ >= blendTime) blending_ = false;
    } else {
        out_ = target;
        outSize_ = targetSize;
    }
    placed_ = true;

    Vector2 pos = out_;
    float size = outSize_;
    // The frame stamp makes an override lapse by itself once the frame count moves on.
    if (overrideFrame_ == world().time().frameCount) {
        pos = Vector2::Lerp(pos, overridePos_, overrideWeight_);
        size = Mathf::Lerp(size, overrideSize_, overrideWeight_);
    }
    noise_ = best ? best->noise.Step(dt) : Vector2();

    Camera* cam = camera();
    if (!cam) return;
    Vector3 p = cam->transform().position();
    cam->transform().SetPosition({pos.x + noise_.x, pos.y + noise_.y, p.z});
    cam->orthographicSize = size;
    if (auto* post = cam->GetComponent<PostProcessLayer>(); post && best) post->profile = best->postProfile;
}

}  // namespace engine
