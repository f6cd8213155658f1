// The fields that scene and template files set on networked objects. An
// identity placed by a scene gets its scene id from its path in the scene.

#include "engine/core/ComponentFields.h"
#include "engine/net/NetworkDiscovery.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkTransform.h"

namespace engine {
namespace {

const auto identity = ComponentFields<NetworkIdentity>("NetworkIdentity");

const auto netTransform = ComponentFields<NetworkTransform>("NetworkTransform")
    .Bool("interpolatePosition", &NetworkTransform::SetInterpolatePosition)
    .Float("syncInterval", &NetworkTransform::syncInterval)
    .Float("snapDistance", &NetworkTransform::snapDistance);

// Ports and addresses are set by whoever starts it; the file places it.
const auto discovery = ComponentFields<NetworkDiscovery>("NetworkDiscovery")
    .Float("searchInterval", &NetworkDiscovery::searchInterval);

}  // namespace
}  // namespace engine
