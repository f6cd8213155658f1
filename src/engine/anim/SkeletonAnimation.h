#pragma once
// An animated skeleton on an object: its data (content/anim/<dataName>.json),
// an animation state with numbered tracks, a skin and the resulting pose of
// every named shape. The world advances every enabled skeleton once per frame
// after Update (AfterUpdate), by the scaled frame time; a frozen skeleton
// holds still. The look drawn for the object reads poses() to move, turn,
// scale and tint its shapes.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Component.h"

namespace engine {

class SkeletonAnimation : public Component {
public:
    SkeletonAnimation() = default;
    // Copies carry the settings; the copy builds its own state.
    SkeletonAnimation(const SkeletonAnimation& o);

    // --- settings (set before the object wakes) ----------------------------
    std::string dataName;
    std::string initialSkin = "default";
    std::string initialAnimation;  // started looping on track 0 when set
    bool initialLoop = true;

    // Held still: the world does not advance it (Advance still does).
    bool freeze = false;
    // The skeleton's own scale; an x of -1 faces it left.
    Vector2 skeletonScale{1, 1};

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

    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<AnimationState> state_;
    std::string skin_;
    std::vector<std::pair<std::string, ShapePose>> poses_;
};

}  // namespace engine
