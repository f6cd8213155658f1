#pragma once
// An animated skeleton on an object: its data (content/anim/<dataName>.json),
// an animation state with numbered tracks, a skin and the resulting pose of
// every named shape. The world advances every enabled skeleton once per frame
// after Update (AfterUpdate), by the scaled frame time; a frozen skeleton
// holds still.
//
// The pose drives the object's look: the LookRenderer given as `look`, else
// the one on the object, else the first in its children. The skeleton owns
// the poses of that look's named shapes (it sets them all each frame, to the
// setup pose where no animation keys them); unnamed shapes are left alone.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkeletonAnimation : public Component {
public:
    SkeletonAnimation() = default;
    explicit SkeletonAnimation(std::string data, std::string animation = {}, bool loop = true)
        : dataName(std::move(data)), initialAnimation(std::move(animation)), initialLoop(loop) {}
    // Copies carry the settings; the copy builds its own state.
    SkeletonAnimation(const SkeletonAnimation& o);

    // --- settings (set before the object wakes) ----------------------------
    std::string dataName;
    std::string initialSkin = "default";
    std::string initialAnimation;  // started looping on track 0 when set
    bool initialLoop = true;

    // Held still: the world does not advance it (Advance still does).
    bool freeze = false;
    // The skeleton's own scale; an x of -1 mirrors the look's named shapes
    // about the object's origin, to face it left. Exact for mirrors and
    // uniform scales.
    Vector2 skeletonScale{1, 1};
    // The look it poses; found on the object or its children when unset.
    Ref<LookRenderer> look;

    // Reads the data and makes the state, once (Awake does it). With new
    // data (or `overwrite`) the state starts over.
    void Initialize(bool overwrite = false);
    void SetData(std::shared_ptr<const SkeletonData> data);
    // Nothing until the skeleton is initialized.
    AnimationState* state() { return state_.get(); }
    const SkeletonData* skeletonData() const { return data_.get(); }
    bool HasAnimation(std::string_view name) const { return data_ && data_->FindAnimation(name); }

    // False (logged) for a skin the data lacks; the skin stays as it was.
    bool SetSkin(std::string_view name);
    const std::string& skin() const { return skin_; }

    // Every shape back to where the look places it, now.
    void SetToSetupPose();
    // Moves the animation state on by dt seconds and poses the shapes.
    void Advance(float dt);
    // Poses the shapes from the state as it stands.
    void ApplyPose();
    const std::vector<std::pair<std::string, ShapePose>>& poses() const { return poses_; }
    // The pose of a named shape, nothing if no animation or skin names it.
    const ShapePose* FindPose(std::string_view shape) const;

    void Awake() override;
    void OnDestroy() override;

private:
    void ApplySkin();
    void PoseLook();

    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<AnimationState> state_;
    std::string skin_;
    std::vector<std::pair<std::string, ShapePose>> poses_;
};

}  // namespace engine
