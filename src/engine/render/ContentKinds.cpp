// The names of drawing content that data can point at: looks, materials and
// the game's picture paths; and the looks the picture table names.

#include "engine/core/ContentRefs.h"
#include "engine/core/Template.h"
#include "engine/render/Look.h"
#include "engine/render/Material.h"

namespace engine {
namespace {

// A look exists when its file reads as a look.
ContentRefs::KindRegistration looks("look", [](std::string_view name) {
    auto bytes = Resources::LoadBytes("looks/" + std::string(name));
    return bytes && ParseLook(*bytes, std::string(name)).has_value();
});

ContentRefs::KindRegistration materials("material", [](std::string_view name) {
    auto bytes = Resources::LoadBytes("materials/" + std::string(name));
    return bytes && ParseMaterial(*bytes, std::string(name)).has_value();
});

// A picture path exists when the picture table maps it to a look.
ContentRefs::KindRegistration pictures("picture", [](std::string_view path) {
    return LookLibrary::ReadPictureTable().count(path) > 0;
});

ContentRefs::ScannerRegistration pictureLooks("picture table", [](std::vector<ContentRef>& out) {
    for (const auto& [path, look] : LookLibrary::ReadPictureTable())
        out.push_back({"look", look, "render/pictures.json picture '" + path + "'"});
});

}  // namespace
}  // namespace engine
