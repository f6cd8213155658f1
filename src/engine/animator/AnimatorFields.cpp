// The fields that scene and template files set on animators.

#include "engine/animator/Animator.h"
#include "engine/core/ComponentFields.h"

namespace engine {
namespace {

const auto animator = ComponentFields<Animator>("Animator")
    .Name("controller", &Animator::controllerName, "animator")
    .Float("speed", &Animator::speed)
    .Bool("unscaledTime", &Animator::unscaledTime);

}  // namespace
}  // namespace engine
