// Scene, template and UI layout files as scenes and templates by name, and
// their names in the content check.

#include <map>
#include <set>

#include "engine/core/ContentRefs.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/UILayout.h"

namespace engine {
namespace {

std::string LastPart(std::string_view path) { return std::string(path.substr(path.rfind('/') + 1)); }

// The file below `folder` for a name: its path there, or the one file of that
// name in any sub-folder. "" when there is none.
std::string FileFor(const std::string& folder, std::string_view name) {
    if (name.empty()) return {};
    if (Resources::FindFile(folder + "/" + std::string(name) + ".json")) return std::string(name);
    if (name.find('/') != std::string_view::npos) return {};
    std::string found;
    for (const std::string& file : Resources::ListJson(folder)) {
        if (LastPart(file) != name) continue;
        if (!found.empty()) {
            Log::Warning("{}/{}.json and {}/{}.json share the name '{}': the first is used", folder, found, folder, file, name);
            break;
        }
        found = file;
    }
    return found;
}

// Files once refused are not read again: their errors were logged once.
std::set<std::string>& Refused() {
    static std::set<std::string> r;
    return r;
}

// Template and layout files the content check has read, by source: the
// template a name then asks for is made from that reading while the file's
// text is still the same, so a start parses each file once.
struct CheckedFile {
    std::string text;
    std::shared_ptr<const SceneFile> file;
};
std::map<std::string, CheckedFile, std::less<>>& Checked() {
    static std::map<std::string, CheckedFile, std::less<>> c;
    return c;
}

// The template of a file below `folder` at `path`, registered on first use
// under `templatePath`; nullptr (logged once) when the file is refused.
const Template* RegisterFile(const std::string& folder, const std::string& path, const std::string& templatePath,
                             bool layout) {
    if (const Template* t = TemplateRegistry::Global().Find(templatePath)) return t;
    std::string source = folder + "/" + path + ".json";
    if (Refused().count(source)) return nullptr;
    auto text = Resources::LoadBytes(source);
    const Template* t = nullptr;
    auto checked = Checked().find(source);
    if (checked != Checked().end() && text && checked->second.text == *text)
        t = SceneFile::Register(TemplateRegistry::Global(), templatePath, std::move(checked->second.file), layout);
    else if (text && layout) t = SceneFile::RegisterLayout(TemplateRegistry::Global(), templatePath, *text, source);
    else if (text) t = SceneFile::RegisterTemplate(TemplateRegistry::Global(), templatePath, *text, source);
    if (checked != Checked().end()) Checked().erase(checked);
    if (!t) Refused().insert(source);
    return t;
}

// A template file, else a UI layout file, content/ui/<path>.json, for
// "UI/<path>" (or its last part).
const Template* FindTemplateFile(std::string_view nameOrPath) {
    if (std::string path = FileFor("templates", nameOrPath); !path.empty())
        return RegisterFile("templates", path, path, false);
    std::string_view name = nameOrPath.substr(0, 3) == "UI/" ? nameOrPath.substr(3) : nameOrPath;
    std::string path = FileFor("ui", name);
    return path.empty() ? nullptr : RegisterFile("ui", path, UILayouts::TemplatePath(path), true);
}

bool FindSceneFile(std::string_view name) {
    std::string path = FileFor("scenes", name);
    if (path.empty()) return false;
    std::string source = "scenes/" + path + ".json";
    if (Refused().count(source)) return false;
    auto text = Resources::LoadBytes(source);
    std::shared_ptr<const SceneFile> file = text ? SceneFile::ReadScene(*text, source) : nullptr;
    if (!file) {
        Refused().insert(source);
        return false;
    }
    SceneManager::RegisterGlobal(std::string(name), SceneFile::Builder(std::move(file)));
    return true;
}

struct Finders {
    Finders() {
        TemplateRegistry::SetFinder(&FindTemplateFile);
        SceneManager::SetFinder(&FindSceneFile);
    }
} finders;

ContentRefs::KindRegistration scenes("scene", [](std::string_view name) { return SceneManager::ExistsGlobal(name); });

ContentRefs::KindRegistration palettes("palette", [](std::string_view name) {
    return Resources::FindFile("tiles/" + std::string(name) + ".json").has_value();
});

// Every name a scene or template file points at: templates, component
// classes, looks, terms and the other names its fields hold.
ContentRefs::ScannerRegistration sceneFiles("scene and template files", [](std::vector<ContentRef>& out) {
    for (const std::string& name : Resources::ListJson("scenes"))
        if (auto text = Resources::LoadBytes("scenes/" + name + ".json"))
            SceneFile::ReadScene(*text, "scenes/" + name + ".json", &out);
    Checked().clear();
    auto keep = [](std::string source, std::string text, std::shared_ptr<const SceneFile> file) {
        if (file) Checked()[std::move(source)] = {std::move(text), std::move(file)};
    };
    for (const std::string& name : Resources::ListJson("templates")) {
        std::string source = "templates/" + name + ".json";
        if (auto text = Resources::LoadBytes(source)) {
            auto file = SceneFile::ReadTemplate(*text, source, LastPart(name), &out);
            keep(std::move(source), std::move(*text), std::move(file));
        }
    }
    for (const std::string& name : Resources::ListJson("ui")) {
        std::string source = "ui/" + name + ".json";
        if (auto text = Resources::LoadBytes(source)) {
            auto file = SceneFile::ReadLayout(*text, source, LastPart(name), &out);
            keep(std::move(source), std::move(*text), std::move(file));
        }
    }
    // A builder the game registered needs its layout file.
    for (const std::string& path : UILayouts::BuilderPaths())
        out.push_back({"template", path, "the game's builder of the layout " + path});
});

}  // namespace
}  // namespace engine
