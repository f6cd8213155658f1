// The fields that scene and template files set on effects.

#include "engine/core/ComponentFields.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {
namespace {

// What a particle effect looks like is not set field by field here: the "effect" name brings in a
// whole settings file at once.
const auto particles = ComponentFields<ParticleSystem>("ParticleSystem")
    .Inherits<Renderer>()
    .Name("effect", [](ParticleSystem& p, const std::string& name) {
        // A name that fails to load leaves default settings, not the previous ones; Load has
        // already logged why.
        p.settings = ParticleSettings::Load(name).value_or(ParticleSettings{});
    }, "effect")
    .Bool("playOnAwake", &ParticleSystem::playOnAwake)
    .Bool("unscaledTime", &ParticleSystem::unscaledTime);

// Dashes appear only when both dashLength and dashGap are above zero; "points" replaces the whole
// list.
const auto line = ComponentFields<LineRenderer>("LineRenderer")
    .Inherits<Renderer>()
    .Float("width", &LineRenderer::width)
    .Color("lineColor", &LineRenderer::lineColor)
    .Bool("useWorldSpace", &LineRenderer::useWorldSpace)
    .Bool("loop", &LineRenderer::loop)
    .Float("textureScrollSpeed", &LineRenderer::textureScrollSpeed)
    .Float("textureOffset", &LineRenderer::textureOffset)
    .Float("dashLength", &LineRenderer::dashLength)
    .Float("dashGap", &LineRenderer::dashGap)
    .List<Vector3>("points", &LineRenderer::SetPositions);

}  // namespace
}  // namespace engine
