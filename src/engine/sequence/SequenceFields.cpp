// The fields that scene and template files set on sequence players, and the
// names of sequence content.

#include "engine/core/ComponentFields.h"
#include "engine/core/ContentRefs.h"
#include "engine/core/Template.h"
#include "engine/sequence/SequencePlayer.h"

namespace engine {
namespace {

const auto player = ComponentFields<SequencePlayer>("SequencePlayer")
    .Name("sequence", &SequencePlayer::sequenceName, "sequence")
    .Bool("playOnAwake", &SequencePlayer::playOnAwake)
    .Bool("playOnEnable", &SequencePlayer::playOnEnable)
    .Bool("unscaledTime", &SequencePlayer::unscaledTime);

ContentRefs::KindRegistration sequences("sequence", [](std::string_view name) {
    return Resources::FindFile("sequence/" + std::string(name)).has_value();
});

}  // namespace
}  // namespace engine
