#pragma once
// Cross-references of the game's content: every name that data (or code)
// points at — a look, a sound, a term, a template, a behaviour-tree task
// class, an animation, a table row's prefab — must exist. Each library
// registers the kinds of name it resolves and the scanners that report the
// names its data points at; the game logs every missing one at start, and a
// test walks them all, so a renamed look or a typo in a table shows at once.
//
//   static engine::ContentRefs::KindRegistration look("look", [](std::string_view n) { ... });
//   static engine::ContentRefs::ScannerRegistration frames("animator clip looks", [](auto& out) {
//       out.push_back({"look", clipLook, "animator/door.json clip open"});
//   });

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ContentRef {
    std::string kind;   // "look", "sound", "term", "template", ...
    std::string name;   // the name as the data writes it
    std::string where;  // the file and place that names it, for the message
};

namespace ContentRefs {
// True when a name of this kind exists.
using Resolver = std::function<bool(std::string_view name)>;
// Reports the names some content points at.
using Scanner = std::function<void(std::vector<ContentRef>& out)>;

void RegisterKind(std::string kind, Resolver resolve);
void RegisterScanner(std::string name, Scanner scan);

// Every name the scanners report.
std::vector<ContentRef> Collect();
// Those of `refs` that do not resolve (an unknown kind counts as missing).
std::vector<ContentRef> Missing(const std::vector<ContentRef>& refs);
// Missing(Collect()), each logged as an error naming its kind, name and place.
std::vector<ContentRef> CheckAll();

struct KindRegistration {
    KindRegistration(std::string kind, Resolver resolve) { RegisterKind(std::move(kind), std::move(resolve)); }
};
struct ScannerRegistration {
    ScannerRegistration(std::string name, Scanner scan) { RegisterScanner(std::move(name), std::move(scan)); }
};
}  // namespace ContentRefs

}  // namespace engine
