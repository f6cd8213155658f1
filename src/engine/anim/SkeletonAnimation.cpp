#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Advances the world's skeletons once per frame, after Update.
class AnimationSystem {
public:
    explicit AnimationSystem(World& w) {
        w.AddHook(FramePhase::AfterUpdate, [this, &w] { Step(w.time().deltaTime); });
    }
    void Add(SkeletonAnimation* s) { skeletons_.emplace_back(s); }

private:
    void Step(float dt) {
        bool holes = false;
        for (size_t i = 0; i < skeletons_.size(); ++i) {
            SkeletonAnimation* s = skeletons_[i].get();
            if (!s) {
                holes = true;
                continue;
            }
            if (s->isActiveAndEnabled() && !s->freeze) s->Advance(dt);
        }
        if (holes)
            skeletons_.erase(std::remove_if(skeletons_.begin(), skeletons_.end(), [](const auto& r) { return !r; }),
                             skeletons_.end());
    }
    std::vector<Ref<SkeletonAnimation>> skeletons_;
};

}  // namespace

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& o)
    : Component(o),
      dataName(o.dataName),
      initialSkin(o.initialSkin),
      initialAnimation(o.initialAnimation),
      initialLoop(o.initialLoop),
      freeze(o.freeze),
      skeletonScale(o.skeletonScale),
      data_(o.data_) {}  // `look` is found again on the copy

void SkeletonAnimation::Awake() {
    world().Singleton<AnimationSystem>().Add(this);
    Initialize();
}

void SkeletonAnimation::OnDestroy() {
    if (state_) state_->ClearTracks();
}

void SkeletonAnimation::Initialize(bool overwrite) {
    if (state_ && !overwrite) return;
    if (!data_ && !dataName.empty()) data_ = SkeletonData::Load(dataName);
    state_ = std::make_unique<AnimationState>(data_);
    skin_.clear();
    if (data_ && !initialSkin.empty() && data_->FindSkin(initialSkin)) skin_ = initialSkin;
    if (!initialAnimation.empty()) state_->SetAnimation(0, initialAnimation, initialLoop);
    ApplyPose();
}

void SkeletonAnimation::SetData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    Initialize(true);
}

bool SkeletonAnimation::SetSkin(std::string_view name) {
    if (!data_ || !data_->FindSkin(name)) {
        Log::Warning("Skeleton '{}' has no skin '{}'", data_ ? data_->name() : dataName, name);
        return false;
    }
    skin_ = std::string(name);
    ApplyPose();
    return true;
}

void SkeletonAnimation::SetToSetupPose() {
    for (auto& [_, pose] : poses_) pose = ShapePose{};
    ApplySkin();
    PoseLook();
}

void SkeletonAnimation::Advance(float dt) {
    if (!state_) return;
    state_->Update(dt);
    ApplyPose();
}

void SkeletonAnimation::ApplyPose() {
    if (!state_) return;
    state_->Apply(poses_);
    ApplySkin();
    PoseLook();
}

void SkeletonAnimation::ApplySkin() {
    const Skin* skin = data_ && !skin_.empty() ? data_->FindSkin(skin_) : nullptr;
    if (!skin) return;
    for (auto& [name, pose] : poses_) {
        auto it = skin->shapes.find(name);
        if (it == skin->shapes.end()) continue;
        if (it->second.tint) pose.tint = pose.tint * *it->second.tint;
        if (it->second.hidden) pose.visible = false;
    }
}

void SkeletonAnimation::PoseLook() {
    LookRenderer* r = look.get();
    if (!r) r = GetComponentInChildren<LookRenderer>(true);  // the object itself first
    if (!r) return;
    look = MakeRef(r);
    const Look* l = r->look();
    if (!l) return;
    const Vector2 f = skeletonScale;
    const bool mirrored = f.x * f.y < 0;
    for (const Shape& shape : l->shapes) {
        if (shape.name.empty()) continue;
        LookRenderer::ShapePose* out = r->Pose(shape.name);
        if (!out) continue;
        const ShapePose* p = FindPose(shape.name);
        ShapePose in = p ? *p : ShapePose{};
        // The look scales and turns a pose about the shape's own place; the
        // skeleton's scale acts about the object's origin, so fold it in.
        Vector2 o = shape.offset;
        out->offset = Vector2::Scale(f, o + in.offset) - o;
        out->rotation = mirrored ? -in.rotation : in.rotation;
        out->scale = Vector2::Scale(f, in.scale);
        out->tint = in.tint;
        out->visible = in.visible;
    }
}

const ShapePose* SkeletonAnimation::FindPose(std::string_view shape) const {
    for (const auto& [name, pose] : poses_)
        if (name == shape) return &pose;
    return nullptr;
}

}  // namespace engine
