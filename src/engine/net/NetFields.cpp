// The fields that scene and template files set on networked objects. An
// identity placed by a scene gets its scene id from its path in the scene.

#include "engine/core/ComponentFields.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkTransform.h"

namespace engine {
namespace {

const auto identity = ComponentFields<NetworkIdentity>("NetworkIdentity");

const auto netTransform = ComponentFields<NetworkTransform>("NetworkTransform")
    .Bool("interpolatePosition", &NetworkTransform::SetInterpolatePosition)
    .Float("syncInterval", &NetworkTransform::syncInterval)
    .Float("snapDistance", &NetworkTransform::snapDistance);

}  // namespace
}  // namespace engine
