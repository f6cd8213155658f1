// The names of effect content: particle effects and sprite animators, and the
// looks that animator frames show.

#include <nlohmann/json.hpp>

#include "engine/core/ContentRefs.h"
#include "engine/core/Template.h"

namespace engine {
namespace {

using json = nlohmann::json;

ContentRefs::KindRegistration effects("effect", [](std::string_view name) {
    return Resources::FindFile("fx/" + std::string(name)).has_value();
});

ContentRefs::KindRegistration animators("animator", [](std::string_view name) {
    return Resources::FindFile("fx/animators/" + std::string(name)).has_value();
});

ContentRefs::ScannerRegistration frameLooks("sprite animator frames", [](std::vector<ContentRef>& out) {
    for (const std::string& name : Resources::ListJson("fx/animators")) {
        auto bytes = Resources::LoadBytes("fx/animators/" + name);
        if (!bytes) continue;
        json j = json::parse(*bytes, nullptr, false, true);
        if (j.is_discarded() || !j.contains("states") || !j["states"].is_object()) continue;
        for (auto s = j["states"].begin(); s != j["states"].end(); ++s) {
            if (!s->contains("frames") || !(*s)["frames"].is_array()) continue;
            for (const json& f : (*s)["frames"])
                if (f.is_object() && f.contains("look") && f["look"].is_string())
                    out.push_back({"look", f["look"].get<std::string>(),
                                   "fx/animators/" + name + ".json state '" + s.key() + "'"});
        }
    }
});

}  // namespace
}  // namespace engine
