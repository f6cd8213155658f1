/*
 * Registers object templates and reads resource files. TemplateRegistry owns each template through
 * byPath_, while byName_ holds plain pointers to the same objects, so both must change together.
 * Lookups try the full path, then the short name, and FindShared falls back on the finder. The
 * file functions walk the search paths in the order they were added and accept only relative
 * names.
 */
#include "engine/core/Template.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

uint64_t Fnv1a(std::string_view s, uint64_t basis) {
    uint64_t h = basis;
    // Unsigned, because a signed char above 127 would be sign-extended and change the upper bits
    // of the hash.
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::vector<std::string>& Paths() {
    static std::vector<std::string> p;
    return p;
}

// Relative, no parent steps, no absolute or odd paths.
bool SafeRelative(std::string_view name) {
    // A backslash separates directories on Windows, and a zero byte would cut the path short when
    // it reaches fopen as a C string.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        std::string_view part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Only a whole part counts: "a/../b" is refused, while "a/..b" passes.
        if (part == "..") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::pair<uint64_t, uint64_t> Template::IdsOfPath(std::string_view path) {
    // The same hash from two starting values gives the two halves of the id. It depends on the
    // path alone, so an unchanged path keeps its id from run to run, and a renamed template gets a
    // new one.
    return {Fnv1a(path, 0xcbf29ce484222325ull), Fnv1a(path, 0x84222325cbf29ce4ull)};
}

const Template& TemplateRegistry::Register(std::string path, std::function<void(GameObject&)> build) {
    // Registering a path again replaces its template; pointers to the earlier one are invalid from
    // here on.
    Remove(path);
    auto t = std::make_unique<Template>();
    size_t slash = path.rfind('/');
    // "enemies/Drone" gets the name "Drone"; a path without a slash is its own name.
    t->name = slash == std::string::npos ? path : path.substr(slash + 1);
    t->path = path;
    t->build = std::move(build);
    std::tie(t->assetIdHigh, t->assetIdLow) = Template::IdsOfPath(path);
    const Template* raw = t.get();
    byName_.emplace(t->name, raw);
    // Comes last because it moves path and t away. The template itself stays in place, so `raw`
    // remains valid.
    byPath_.emplace(std::move(path), std::move(t));
    return *raw;
}

bool TemplateRegistry::Remove(std::string_view path) {
    auto it = byPath_.find(path);
    if (it == byPath_.end()) return false;
    const Template* raw = it->second.get();
    // Different paths may end in the same name, so the entry is matched by pointer. This must
    // precede the erase from byPath_, which frees the template and the name read here.
    auto [b, e] = byName_.equal_range(raw->name);
    for (auto n = b; n != e; ++n)
        if (n->second == raw) {
            byName_.erase(n);
            break;
        }
    byPath_.erase(it);
    return true;
}

const Template* TemplateRegistry::Find(std::string_view nameOrPath) const {
    // A full path wins over another template's short name.
    if (auto it = byPath_.find(nameOrPath); it != byPath_.end()) return it->second.get();
    if (auto it = byName_.find(nameOrPath); it != byName_.end()) return it->second;
    return nullptr;
}

std::vector<const Template*> TemplateRegistry::All() const {
    std::vector<const Template*> out;
    for (auto& [_, t] : byPath_) out.push_back(t.get());
    return out;
}

TemplateRegistry& TemplateRegistry::Global() {
    static TemplateRegistry g;
    return g;
}

namespace {
TemplateRegistry::Finder& TheFinder() {
    static TemplateRegistry::Finder f;
    return f;
}
}  // namespace

void TemplateRegistry::SetFinder(Finder f) { TheFinder() = std::move(f); }

const Template* TemplateRegistry::FindShared(std::string_view nameOrPath) {
    if (const Template* t = Global().Find(nameOrPath)) return t;
    // Unlike the scene finder, this one returns the template itself, so no second lookup follows.
    return TheFinder() ? TheFinder()(nameOrPath) : nullptr;
}

TemplateRegistration::TemplateRegistration(std::string path, std::function<void(GameObject&)> build) {
    TemplateRegistry::Global().Register(std::move(path), std::move(build));
}

const Template* Resources::Load(std::string_view nameOrPath) {
    World* w = World::Current();
    // With a current world, the lookup is left to that world; without one, only the shared
    // templates are searched.
    const Template* t = w ? w->FindTemplate(nameOrPath) : TemplateRegistry::FindShared(nameOrPath);
    if (!t) Log::Error("No template named '{}'", nameOrPath);
    return t;
}

std::optional<std::string> Resources::FindFile(std::string_view name) {
    if (!SafeRelative(name)) {
        Log::Error("Refused resource path '{}'", name);
        return std::nullopt;
    }
    // A start asks for many hundreds of files: a plain open per candidate,
    // with no stream set up around it.
    static const char* exts[] = {"", ".bytes", ".json", ".txt"};
    std::string p;
    // The directory outranks the extension: with search paths "a" and "b", "a/hero.txt" is found
    // before "b/hero". Within one directory, the bare name is tried first.
    for (const std::string& dir : Paths())
        for (const char* ext : exts) {
            p.assign(dir).append("/").append(name).append(ext);
            if (std::FILE* f = std::fopen(p.c_str(), "rb")) {
                std::fclose(f);
                return p;
            }
        }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadBytes(std::string_view name) {
    auto p = FindFile(name);
    // nullopt means that no file was found. An empty string means that the file was empty or could
    // not be opened the second time.
    if (!p) return std::nullopt;
    std::string bytes;
    std::FILE* f = std::fopen(p->c_str(), "rb");
    if (!f) return bytes;
    char chunk[16384];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
    std::fclose(f);
    return bytes;
}

std::vector<std::string> Resources::ListJson(std::string_view folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    if (!SafeRelative(folder)) return out;
    for (const std::string& dir : Paths()) {
        fs::path root = fs::path(dir) / std::string(folder);
        // Errors go into ec instead of being thrown; a missing folder is skipped, and the other
        // search paths are still read.
        std::error_code ec;
        if (!fs::is_directory(root, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
            // Names are relative to the folder and lose their extension: listing "scenes", the
            // file "scenes/levels/one.json" becomes "levels/one".
            out.push_back(fs::relative(it->path(), root, ec).replace_extension().generic_string());
        }
    }
    // A file present under several search paths is listed once; unique drops only neighbouring
    // duplicates, so the sort has to come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The order of these calls sets the priority, as FindFile returns the first match.
void Resources::AddSearchPath(std::string dir) { Paths().push_back(std::move(dir)); }
void Resources::ClearSearchPaths() { Paths().clear(); }
const std::vector<std::string>& Resources::SearchPaths() { return Paths(); }

}  // namespace engine
