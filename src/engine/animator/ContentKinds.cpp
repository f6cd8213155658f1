// The names of animator content: controllers ("test/chest") and the looks
// their clips show.

#include "engine/animator/Animator.h"
#include "engine/core/ContentRefs.h"
#include "engine/core/Template.h"

namespace engine {
namespace {

ContentRefs::KindRegistration animators("animator", [](std::string_view name) {
    return Resources::FindFile("animator/" + std::string(name)).has_value();
});

ContentRefs::ScannerRegistration clipLooks("animator clip looks", [](std::vector<ContentRef>& out) {
    for (const std::string& name : Resources::ListJson("animator")) {
        std::string path = "animator/" + name;
        auto bytes = Resources::LoadBytes(path);
        auto controller = bytes ? AnimatorController::Parse(*bytes, path) : nullptr;
        if (!controller) continue;  // refused files fail the content check of their own
        for (const AnimatorState& s : controller->states())
            for (const ClipCurve& c : s.clip->curves)
                for (const std::string& look : c.looks)
                    out.push_back({"look", look, path + ".json clip '" + s.clip->name + "'"});
    }
});

}  // namespace
}  // namespace engine
