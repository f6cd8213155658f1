// The names of effect content: particle effects.

#include "engine/core/ContentRefs.h"
#include "engine/core/Template.h"

namespace engine {
namespace {

ContentRefs::KindRegistration effects("effect", [](std::string_view name) {
    return Resources::FindFile("fx/" + std::string(name)).has_value();
});

}  // namespace
}  // namespace engine
