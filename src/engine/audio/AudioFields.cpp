// The fields that scene and template files set on sound sources.

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Each entry ties a key in a scene or template file to a member of the source.
const auto source = ComponentFields<AudioSource>("AudioSource")
    .Name("clip", [](AudioSource& s, const std::string& name) {
        // The clip is looked up by name as the field is set; a name not found leaves clip null,
        // and Play then does nothing.
        s.clip = s.world().Singleton<AudioSystem>().clips().Find(name);
    }, "sound")
    .Float("volume", &AudioSource::volume)
    .Float("pitch", &AudioSource::pitch)
    .Bool("loop", &AudioSource::loop)
    .Text("mixerGroup", &AudioSource::mixerGroup)
    .Bool("spatial", &AudioSource::spatial)
    .Float("minDistance", &AudioSource::minDistance)
    .Float("maxDistance", &AudioSource::maxDistance);

const auto listener = ComponentFields<AudioListener>("AudioListener");

}  // namespace
}  // namespace engine
