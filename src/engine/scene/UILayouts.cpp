// UI layout files as templates "UI/<path>", and the game's builders for them.

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/ElementData.h"
#include "engine/scene/UILayout.h"

namespace engine {
namespace {

// A static inside the function is built on first use, so a UILayoutRegistration in another source
// file can register while the program loads, whatever the order of static initialisation. The keys
// are TemplatePath results.
std::map<std::string, UILayoutBuilder, std::less<>>& Builders() {
    static std::map<std::string, UILayoutBuilder, std::less<>> b;
    return b;
}

}  // namespace

GameObject* UILayout::Find(std::string_view path) const {
    if (path.empty()) return &root_;
    if (Transform* t = root_.transform().Find(path)) return &t->gameObject();
    Missing(path, {});
    return nullptr;
}

const nlohmann::ordered_json& UILayout::Data(std::string_view path) const {
    static const nlohmann::ordered_json none = nlohmann::ordered_json::object();
    // Find has already logged a path that leads nowhere; an element without data gives the empty
    // object silently.
    GameObject* go = Find(path);
    return go ? ElementData::Of(*go) : none;
}

void UILayout::Missing(std::string_view path, const std::string& what) const {
    // An empty `what` means the element itself was not found; otherwise it names the component
    // class the element lacks.
    if (what.empty()) Log::Error("{}: {}: no element '{}'", source_, root_.name(), path);
    else Log::Error("{}: {}: '{}' has no {}", source_, root_.name(), path, what);
}

const nlohmann::ordered_json& ElementData::Of(const GameObject& go) {
    static const nlohmann::ordered_json none = nlohmann::ordered_json::object();
    const ElementData* d = go.GetComponent<ElementData>();
    return d ? d->data() : none;
}

std::string UILayouts::TemplatePath(std::string_view path) {
    // A path that has the prefix is kept, so applying this twice changes nothing.
    if (path.substr(0, 3) == "UI/") return std::string(path);
    return "UI/" + std::string(path);
}

void UILayouts::RegisterBuilder(std::string_view path, UILayoutBuilder build) {
    if (!build) Builders().erase(TemplatePath(path));
    else Builders()[TemplatePath(path)] = std::move(build);
}

const UILayoutBuilder* UILayouts::FindBuilder(std::string_view path) {
    auto& b = Builders();
    auto it = b.find(TemplatePath(path));
    // The pointer leads into the map: registering other paths leaves it valid, removing this
    // path's builder does not.
    return it == b.end() ? nullptr : &it->second;
}

std::vector<std::string> UILayouts::BuilderPaths() {
    std::vector<std::string> out;
    // The map's key order gives the sorted result.
    for (auto& [path, _] : Builders()) out.push_back(path);
    return out;
}

}  // namespace engine
