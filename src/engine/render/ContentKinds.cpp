// The names of drawing content that data can point at: looks.

#include "engine/core/ContentRefs.h"
#include "engine/core/Template.h"
#include "engine/render/Look.h"

namespace engine {
namespace {

// A look exists when its file reads as a look.
ContentRefs::KindRegistration looks("look", [](std::string_view name) {
    auto bytes = Resources::LoadBytes("looks/" + std::string(name));
    return bytes && ParseLook(*bytes, std::string(name)).has_value();
});

}  // namespace
}  // namespace engine
