// The fields that scene and template files set on skeletons.

#include "engine/anim/AfterImageTrail.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/ComponentFields.h"

namespace engine {
namespace {

// The first string of each entry is the name used in the files, and it often differs from the
// member: "data" fills `dataName`, and "skin" and "animation" fill the initial values. Changing
// such a string breaks files that use it, while a member can be renamed freely. `materialOverride`
// goes through a setter, where the other entries name a member directly.
const auto skeleton = ComponentFields<SkeletonAnimation>("SkeletonAnimation")
    .Name("data", &SkeletonAnimation::dataName, "skeleton")
    .Text("skin", &SkeletonAnimation::initialSkin)
    .Text("animation", &SkeletonAnimation::initialAnimation)
    .Bool("loop", &SkeletonAnimation::initialLoop)
    .Bool("freeze", &SkeletonAnimation::freeze)
    .Vec2("skeletonScale", &SkeletonAnimation::skeletonScale)
    .Ref("look", &SkeletonAnimation::look)
    .Text("boneRootName", &SkeletonAnimation::boneRootName)
    .List<std::string>("overriddenBones", &SkeletonAnimation::overriddenBones)
    .Name("materialOverride", &SkeletonAnimation::SetMaterialOverride, "material");

// Written on a bone's object (an object of the file at the bone's path
// below the skeleton) to start it overridden or to override only some parts.
const auto bone = ComponentFields<SkeletonBone>("SkeletonBone")
    .Text("boneName", &SkeletonBone::boneName)
    .Enum<SkeletonBone::Mode>("mode", &SkeletonBone::mode,
                              {{"Follow", SkeletonBone::Mode::Follow}, {"Override", SkeletonBone::Mode::Override}})
    .Bool("overridePosition", &SkeletonBone::overridePosition)
    .Bool("overrideRotation", &SkeletonBone::overrideRotation)
    .Bool("overrideScale", &SkeletonBone::overrideScale);

// The skeleton is given as a reference and the bone as text, so the bone's name must match one in
// that skeleton's data.
const auto follower = ComponentFields<BoneFollower>("BoneFollower")
    .Ref("skeleton", &BoneFollower::skeleton)
    .Text("bone", &BoneFollower::bone)
    .Bool("followRotation", &BoneFollower::followRotation);

// `bone` and `targetBone` are both plain text, while `skeleton` and `target` are references to
// other things in the scene.
const auto aim = ComponentFields<BoneAim>("BoneAim")
    .Ref("skeleton", &BoneAim::skeleton)
    .Text("bone", &BoneAim::bone)
    .Ref("target", &BoneAim::target)
    .Text("targetBone", &BoneAim::targetBone)
    .Float("maxAngle", &BoneAim::maxAngle);

// An `interval` of 0 leaves a copy every frame, and a `maxImages` below 1 shows none. `alsoCopied`
// has no entry here and is filled from code. The trail's copy constructor carries over the first
// four of these values but not the two references, so a copied trail searches around its own
// object until they are set.
const auto trail = ComponentFields<AfterImageTrail>("AfterImageTrail")
    .Float("interval", &AfterImageTrail::interval)
    .Float("fadeSpeed", &AfterImageTrail::fadeSpeed)
    .Int("maxImages", &AfterImageTrail::maxImages)
    .Color("color", &AfterImageTrail::color)
    .Ref("skeleton", &AfterImageTrail::skeleton)
    .Ref("look", &AfterImageTrail::look);

}  // namespace
}  // namespace engine
