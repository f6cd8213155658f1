// The names of behaviour-tree content: task classes, and the trees' own
// references to them.

#include <nlohmann/json.hpp>

#include "engine/bt/Task.h"
#include "engine/core/ContentRefs.h"
#include "engine/core/Template.h"

namespace engine::bt {
namespace {

using json = nlohmann::json;

ContentRefs::KindRegistration tasks("task", [](std::string_view cls) { return TaskRegistry::Has(cls); });

// Looks up the same "bt/" path that BehaviorTree::Load reads, so a name that passes here is one it
// can find.
ContentRefs::KindRegistration trees("behaviour tree", [](std::string_view name) {
    return Resources::FindFile("bt/" + std::string(name)).has_value();
});

// Records the node's task and descends into its children. Nodes of the wrong shape are passed over
// without a report, and each reference carries the file as its place, not the node.
void ReportTasks(const json& node, const std::string& where, std::vector<ContentRef>& out) {
    if (!node.is_object()) return;
    if (auto t = node.find("task"); t != node.end() && t->is_string()) out.push_back({"task", t->get<std::string>(), where});
    if (auto c = node.find("children"); c != node.end() && c->is_array())
        for (const json& child : *c) ReportTasks(child, where, out);
}

ContentRefs::ScannerRegistration treeTasks("behaviour-tree tasks", [](std::vector<ContentRef>& out) {
    for (const std::string& name : Resources::ListJson("bt")) {
        auto bytes = Resources::LoadBytes("bt/" + name);
        if (!bytes) continue;
        // Parses without exceptions and accepts comments; broken text gives a discarded value.
        json j = json::parse(*bytes, nullptr, false, true);
        if (j.is_discarded()) continue;  // the tree's own check reports broken files
        // A file without "root" is taken to be the root node itself.
        ReportTasks(j.contains("root") ? j["root"] : j, "bt/" + name + ".json", out);
    }
});

}  // namespace
}  // namespace engine::bt
