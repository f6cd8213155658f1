// The names of skeletal animation content: skeletons ("test/beacon") and
// their animations ("test/beacon:pulse"), and the looks that slots show.

#include "engine/anim/SkeletonData.h"
#include "engine/core/ContentRefs.h"
#include "engine/core/Template.h"

namespace engine {
namespace {

ContentRefs::KindRegistration skeletons("skeleton", [](std::string_view name) {
    return Resources::FindFile("anim/" + std::string(name)).has_value();
});

ContentRefs::KindRegistration animations("animation", [](std::string_view name) {
    size_t colon = name.rfind(':');
    if (colon == std::string_view::npos) return false;
    auto data = SkeletonData::Load(name.substr(0, colon));
    return data && data->FindAnimation(name.substr(colon + 1)) != nullptr;
});

ContentRefs::ScannerRegistration slotLooks("skeleton slot attachments", [](std::vector<ContentRef>& out) {
    for (const std::string& name : Resources::ListJson("anim")) {
        auto bytes = Resources::LoadBytes("anim/" + name);
        auto data = bytes ? SkeletonData::Parse(*bytes, "anim/" + name) : nullptr;
        if (!data) continue;  // the skeleton check reports it
        for (const SlotData& slot : data->slots())
            if (!slot.attachment.empty())
                out.push_back({"look", slot.attachment, "anim/" + name + ".json slot '" + slot.name + "'"});
    }
});

}  // namespace
}  // namespace engine
