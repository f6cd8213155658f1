#pragma once
// An animated skeleton on an object: its data (content/anim/<dataName>.json),
// an animation state with numbered tracks, a skin and the resulting pose of
// every named shape. The world advances every enabled skeleton once per frame
// after Update (AfterUpdate), by the scaled frame time; a frozen skeleton
// holds still.
//
// The pose drives the object's look: the LookRenderer given as `look`, else
// the one on the object, else the first in its children; without one, a UI
// image (any holder of a posed look) found the same way. The skeleton owns
// the poses of that look's named shapes (it sets them all each frame, to the
// setup pose where no animation keys them); unnamed shapes are left alone.
// The look is taken to sit at the skeleton's origin.
//
// Bones: when the data has bones, each is a child object (with a
// SkeletonBone) under one holder object named `boneRootName`, in the bones'
// own hierarchy, so "Bones/root/MAIN_CTRL/AimPivot" is a path under the
// skeleton's object. The holder carries the skeleton's scale (a mirror), so
// whatever is parented to a bone (a weapon) follows it, mirrored with it.
// The skeleton places every following bone each frame; an overridden bone is
// placed by code and the skeleton reads it back, for the bones below it and
// the shapes bound to it. Bone objects that already exist at their path (a
// copy of a skeleton, new data of the same bones) are used again.
//
// Slots: each is a child object of its bone, named after the slot, with a
// LookRenderer for its attachment, drawn in the look's sorting layer.
//
// Colour: a skeleton-wide colour multiplies every shape and slot.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkeletonAnimation;
class BoneAim;

// Position, rotation (degrees) and scale of a 2D matrix, read as
// translate * rotate * scale; a mirror shows as a negative x scale. Exact
// for matrices without skew (uniform scales, mirrors).
void DecomposeTRS(const Transform2D& m, Vector2& position, float& degrees, Vector2& scale);

// A bone's object. Following, the skeleton places it from the animation
// every frame; overridden, code places it (the parts flagged) and the
// skeleton takes that place for the bones below it and the bound shapes.
class SkeletonBone : public Component {
public:
    enum class Mode { Follow, Override };

    std::string boneName;
    Mode mode = Mode::Follow;
    bool overridePosition = true;
    bool overrideRotation = true;
    bool overrideScale = true;

    // The skeleton that made the bone; null until it did.
    SkeletonAnimation* skeleton() const { return skeleton_.get(); }

private:
    friend class SkeletonAnimation;
    Ref<SkeletonAnimation> skeleton_;
};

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
    // The name of the child object that holds the bone objects.
    std::string boneRootName = "Bones";
    // Bones that start overridden (placed by code), by name.
    std::vector<std::string> overriddenBones;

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

    // Every shape and bone back to its setup place, every slot to its setup
    // attachment and colour, now.
    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    // Moves the animation state on by dt seconds and poses the shapes.
    void Advance(float dt);
    // Poses the shapes from the state as it stands.
    void ApplyPose();
    const std::vector<std::pair<std::string, ShapePose>>& poses() const { return poses_; }
    // The pose of a named shape, nothing if no animation or skin names it.
    const ShapePose* FindPose(std::string_view shape) const;

    // --- bones -------------------------------------------------------------
    // A bone's object by name ("AimPivot") or by path from the root bone
    // ("root/MAIN_CTRL/AimPivot"); null when the data has no such bone.
    Transform* FindBone(std::string_view nameOrPath);
    SkeletonBone* FindBoneComponent(std::string_view nameOrPath);
    // The holder of the bone objects; null without bones.
    GameObject* boneRoot() const { return boneRoot_.get(); }

    // --- slots -------------------------------------------------------------
    // Shows the look in the slot; false (logged) for a slot the data lacks or
    // a look that does not exist (the slot is then empty).
    bool SetAttachment(std::string_view slot, std::string_view lookName);
    // Empties the slot; false (logged) for a slot the data lacks.
    bool ClearAttachment(std::string_view slot);
    // The look in the slot; empty when there is none or no such slot.
    std::string attachment(std::string_view slot) const;
    bool SetSlotColor(std::string_view slot, Color c);
    // The slot's object and renderer; null for a slot the data lacks.
    GameObject* FindSlotObject(std::string_view slot);
    LookRenderer* FindSlotRenderer(std::string_view slot);

    // --- colour ------------------------------------------------------------
    Color color() const { return color_; }
    void SetColor(Color c);

    // --- materials ---------------------------------------------------------
    // One material of the world's MaterialLibrary for the look and every
    // slot in place of their own (a hurt flash); empty for none, which gives
    // the look back the material it had before. Slots otherwise draw with
    // their data's material, else the default.
    void SetMaterialOverride(std::string material);
    const std::string& materialOverride() const { return materialOverride_; }
    // What a slot is drawn with: the override, else the slot's own material.
    const std::string& SlotMaterial(std::string_view slot) const;

    // The renderers that draw the skeleton now: its look and every slot
    // showing an attachment (the after-image trail copies them).
    void CollectRenderers(std::vector<LookRenderer*>& out);

    void Awake() override;
    void OnDestroy() override;

    // Poses again from the bones as they stand (after code moved overridden
    // ones late in the frame); the world does it after LateUpdate.
    void RefreshOverrides();
    bool hasOverriddenBones() const;
    // Whether a bone aim is switched on for this skeleton.
    bool hasAims() const { return !aims_.empty(); }

private:
    friend class BoneAim;

    struct Slot {
        Ref<GameObject> object;
        Ref<LookRenderer> renderer;
        std::string attachment;
        Color color = Color::white();
    };

    void ApplySkin();
    void PoseLook();
    void BuildBones();
    void PoseBones();
    // The turn (local degrees) that points bone `i` at its aim's target;
    // `rot` is left alone when no aim turns the bone or the target is at it.
    void AimBone(size_t i, const Transform2D& parent, Vector2 pos, float& rot);
    void PoseSlots();
    LookRenderer* Look();
    // What the skeleton poses: its look renderer, else another holder of a
    // posed look on the object or below it (a UI image).
    PosedLookHolder* PosedTarget();
    int SlotIndex(std::string_view name, bool log) const;
    // Swaps in the named shared material (none: the default) when the
    // renderer draws with another; kept materials cost a comparison.
    void ApplyMaterial(LookRenderer& r, const std::string& material);
    void ApplyLookMaterial(LookRenderer& r);

    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<AnimationState> state_;
    std::string skin_;
    std::vector<std::pair<std::string, ShapePose>> poses_;
    Ref<Component> posedTarget_;
    // For each shape of the posed look: its entry in `poses_`, its bone (-1:
    // none) and the look's pose it writes (the first shape of its name),
    // found by name once per look and data. A shape on a bone keeps what its
    // last pose was made from: while the bone, the animation's pose and the
    // skeleton's scale stay as they were, and nobody else wrote the shape's
    // pose, the written pose is still right and is not made again.
    struct ShapeLink {
        int pose = -1, bone = -1, shape = -1;
        bool made = false;
        Transform2D boneNow;
        ShapePose in;
        Vector2 scale;
        PosedLook::ShapePose out;
    };
    const void* linkedLook_ = nullptr;
    const SkeletonData* linkedData_ = nullptr;
    std::vector<ShapeLink> links_;
    Color color_ = Color::white();
    std::string materialOverride_;
    // The look's own material while an override stands in for it.
    bool lookOverridden_ = false;
    std::shared_ptr<Material> lookMaterial_;
    bool lookMaterialOwn_ = false;

    // Bones, by data index: their objects, animated offsets, places in the
    // skeleton's space now and at the setup pose.
    Ref<GameObject> boneRoot_;
    const SkeletonData* bonesBuiltFor_ = nullptr;
    std::vector<Ref<SkeletonBone>> bones_;
    std::vector<ShapePose> bonePoses_;
    std::vector<Transform2D> boneNow_, boneSetup_, boneSetupInverse_;
    // Each bone's last turn and its quaternion; for a bone turned by code,
    // the last rotation read from it and its angle.
    struct BoneTurn {
        float degrees = 0;
        Quaternion q;
        bool made = false;
        bool read = false;
        Quaternion readQ;
        float readDegrees = 0;
    };
    std::vector<BoneTurn> boneTurns_;
    // Each bone's place in its parent at the last pose, and whether its place
    // in the skeleton's space changed in the latest one: a bone whose parent
    // kept its place and whose own place is as it was keeps its matrix.
    struct BoneLocal {
        Vector2 position, scale;
        float degrees = 0;
        bool made = false, moved = true;
    };
    std::vector<BoneLocal> boneLocals_;
    std::vector<Slot> slots_;
    // Bone aims switched on, in the order they were.
    std::vector<Ref<BoneAim>> aims_;
};

// Keeps its object on a skeleton's bone while enabled (position, and the
// rotation when `followRotation`), without being its child: a muzzle that
// rides on an arm. It places the object late in each frame, after the
// skeleton has posed; switched off, the object stays where it was left.
class BoneFollower : public Component {
public:
    BoneFollower() = default;
    // A copy finds its own skeleton when this one found it.
    BoneFollower(const BoneFollower& o)
        : Component(o), skeleton(o.found_ ? Ref<SkeletonAnimation>() : o.skeleton), bone(o.bone),
          followRotation(o.followRotation) {}

    // The skeleton in the object's parents when unset.
    Ref<SkeletonAnimation> skeleton;
    std::string bone;  // name or path
    bool followRotation = true;
    void LateUpdate() override;

private:
    bool found_ = false;
};

// Bends a skeleton toward a target while enabled: turns one bone so that its
// x axis points at the target, at most `maxAngle` degrees above or below the
// skeleton's own horizontal (its facing, so a skeleton turned or mirrored to
// face left aims to the left). The skeleton applies it each time it poses its
// bones, so the bones and shapes below the turned bone go with it; switched
// off, the animation turns the bone again. The target is, by priority,
// `target`, the skeleton's own bone `targetBone` (a pivot that code moves,
// overridden in position), or the point given to SetTargetPoint. A target
// hanging below the turned bone would turn with it: aim at something else.
class BoneAim : public Component {
public:
    BoneAim() = default;
    // A copy aims on its own: it finds its own skeleton when this one found it.
    BoneAim(const BoneAim& o)
        : Component(o), skeleton(o.found_ ? Ref<SkeletonAnimation>() : o.skeleton), bone(o.bone), target(o.target),
          targetBone(o.targetBone), maxAngle(o.maxAngle), point_(o.point_), hasPoint_(o.hasPoint_) {}

    // The skeleton on the object or in its parents when unset.
    Ref<SkeletonAnimation> skeleton;
    std::string bone;        // the bone turned, by name
    Ref<GameObject> target;
    std::string targetBone;  // a bone of the same skeleton, by name or path
    float maxAngle = 180;

    // Aims at a world point (used while neither `target` nor `targetBone` is set).
    void SetTargetPoint(Vector3 worldPoint) {
        point_ = worldPoint;
        hasPoint_ = true;
    }
    void ClearTargetPoint() { hasPoint_ = false; }
    // The aim of the last pose, in degrees above the skeleton's horizontal
    // (clamped); nothing before one, or when the target sat on the bone.
    std::optional<float> angle() const { return angle_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class SkeletonAnimation;
    SkeletonAnimation* Skeleton();
    bool TargetPoint(Vector3& out);

    Ref<SkeletonAnimation> registered_;
    bool found_ = false;
    Vector3 point_;
    bool hasPoint_ = false;
    std::optional<float> angle_;
};

}  // namespace engine
