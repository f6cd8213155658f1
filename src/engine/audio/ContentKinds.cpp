// The names of sound content that data can point at: sound and music recipes
// under content/audio/ ("sounds/Pick", "music/Forest").

#include "engine/core/ContentRefs.h"
#include "engine/core/Template.h"

namespace engine {
namespace {

ContentRefs::KindRegistration sounds("sound", [](std::string_view name) {
    return Resources::FindFile("audio/" + std::string(name)).has_value();
});

}  // namespace
}  // namespace engine
