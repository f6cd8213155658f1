// The fields that scene and template files set on skeletons.

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/ComponentFields.h"

namespace engine {
namespace {

const auto skeleton = ComponentFields<SkeletonAnimation>("SkeletonAnimation")
    .Name("data", &SkeletonAnimation::dataName, "skeleton")
    .Text("skin", &SkeletonAnimation::initialSkin)
    .Text("animation", &SkeletonAnimation::initialAnimation)
    .Bool("loop", &SkeletonAnimation::initialLoop)
    .Bool("freeze", &SkeletonAnimation::freeze)
    .Vec2("skeletonScale", &SkeletonAnimation::skeletonScale)
    .Ref("look", &SkeletonAnimation::look);

}  // namespace
}  // namespace engine
