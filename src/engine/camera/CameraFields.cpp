// The fields that scene files set on the camera rig's parts.

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraShot.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/core/ComponentFields.h"

namespace engine {
namespace {

const auto rig = ComponentFields<CameraRig>("CameraRig").Float("blendTime", &CameraRig::blendTime);

const auto post = ComponentFields<PostProcessLayer>("PostProcessLayer").Text("profile", &PostProcessLayer::profile);

const auto shot = ComponentFields<CameraShot>("CameraShot")
    .Int("priority", &CameraShot::priority)
    .Ref("follow", &CameraShot::follow)
    .Float("orthographicSize", &CameraShot::orthographicSize)
    .Float("minOrthographicSize", &CameraShot::minOrthographicSize)
    .Float("maxOrthographicSize", &CameraShot::maxOrthographicSize)
    .Float("framingFill", &CameraShot::framingFill)
    .Float("damping", &CameraShot::damping)
    .Float("sizeDamping", &CameraShot::sizeDamping)
    .Text("postProfile", &CameraShot::postProfile)
    .Float("idleAmplitude", &CameraShot::idleAmplitude)
    .Float("idleFrequency", &CameraShot::idleFrequency)
    // The noise profile the gains scale: world units and cycles per second.
    .Float("noiseAmplitude", [](CameraShot& s, float v) { s.noise.amplitude = v; })
    .Float("noiseFrequency", [](CameraShot& s, float v) { s.noise.frequency = v; });

// Members of weight 1 and radius 1; code adds others.
const auto group = ComponentFields<CameraTargetGroup>("CameraTargetGroup")
    .RefList<GameObject>("targets", [](CameraTargetGroup& g, const std::vector<GameObject*>& targets) {
        for (GameObject* t : targets) g.AddMember(&t->transform(), 1, 1);
    });

}  // namespace
}  // namespace engine
