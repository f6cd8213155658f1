/*
 * Turns the JSON text of a tree file into linked task objects and the variables they share. Build
 * checks the top level, reads the variables, then lets BuildNode create the nodes depth first,
 * each with its parameters set before its children are made. SetField writes a literal into a
 * parameter or binds it to a declared variable. The first problem found ends the whole build: it
 * is logged through Fail, and false, null or nothing is handed up through the callers, so a
 * half-built tree is never returned.
 */
#include "engine/bt/TreeBuilder.h"

#include <cmath>
#include <limits>

#include "engine/bt/BehaviorTree.h"

namespace engine::bt {

using nlohmann::json;

// Returns false so that the bool readers can log and refuse in one statement. Callers that return
// a pointer or an optional call it first and then return their own empty value.
template <class... A>
bool TreeBuilder::Fail(fmt::format_string<A...> f, A&&... a) {
    Log::Error("Behaviour tree '{}' refused: {}", source_, fmt::format(f, std::forward<A>(a)...));
    return false;
}

std::optional<TreeBuilder::Result> TreeBuilder::Build(std::string_view text) {
    json doc;
    // Only the parse is guarded by the catch. Further down, get throws on a value of the wrong
    // type, so each one has to come after its is_... check.
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        Fail("not valid JSON ({})", e.what());
        return std::nullopt;
    }
    // The loop below calls it.key(), which is valid only when iterating over an object.
    if (!doc.is_object()) {
        Fail("the file is not a JSON object");
        return std::nullopt;
    }
    Result r;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        // Unknown members are refused, so a misspelt name shows up as an error instead of being
        // ignored. "comment" is accepted and never read.
        if (k != "root" && k != "variables" && k != "restartWhenComplete" && k != "comment") {
            Fail("unknown member '{}'", k);
            return std::nullopt;
        }
    }
    if (doc.contains("restartWhenComplete")) {
        if (!doc["restartWhenComplete"].is_boolean()) {
            Fail("'restartWhenComplete' must be true or false");
            return std::nullopt;
        }
        r.restartWhenComplete = doc["restartWhenComplete"].get<bool>();
    }
    // The variables must be read before the root node is built, because shared parameters are
    // looked up in variables_ while their node is being built. The order of the two members in the
    // file does not matter, as both are fetched by name.
    if (doc.contains("variables") && !ReadVariables(doc["variables"])) return std::nullopt;
    if (!doc.contains("root") || !doc["root"].is_object()) {
        Fail("no root node");
        return std::nullopt;
    }
    r.root = BuildNode(doc["root"], nullptr, 0, "root");
    if (!r.root) return std::nullopt;
    // Moves only the list of pointers; the tasks stay bound to the same SharedVariable objects.
    r.variables = std::move(variables_);
    return r;
}

bool TreeBuilder::ReadVariables(const json& j) {
    if (!j.is_array()) return Fail("'variables' must be a list");
    for (const json& v : j) {
        if (!v.is_object() || !v.contains("name") || !v["name"].is_string() || !v.contains("kind") ||
            !v["kind"].is_string())
            return Fail("a variable needs a text 'name' and 'kind'");
        std::string name = v["name"].get<std::string>();
        if (name.empty()) return Fail("a variable has an empty name");
        // Bindings go by name alone, so a second variable with the same name could not be told
        // apart, even if its kind differed.
        if (FindVariable(name)) return Fail("variable '{}' is declared twice", name);
        auto kind = ParseVariableKind(v["kind"].get<std::string>());
        if (!kind) return Fail("variable '{}' has the unknown kind '{}'", name, v["kind"].get<std::string>());
        auto var = std::make_shared<SharedVariable>(name, *kind);
        // Without a "value" the variable keeps the defaults of VariableValue: 0, false or no
        // object.
        if (v.contains("value")) {
            const json& x = v["value"];
            bool ok = true;
            switch (*kind) {
                case VariableKind::Float:
                    ok = x.is_number();
                    if (ok) var->SetFloat(x.get<float>());
                    break;
                case VariableKind::Int:
                    // A number written as 3.0 is parsed as floating point and refused here, while
                    // a Float variable takes both 3 and 3.0.
                    ok = x.is_number_integer();
                    if (ok) var->SetInt(x.get<int>());
                    break;
                case VariableKind::Bool:
                    ok = x.is_boolean();
                    if (ok) var->SetBool(x.get<bool>());
                    break;
                case VariableKind::Transform:
                // A file cannot name an object, so null is the only value accepted and the
                // variable starts out with none.
                case VariableKind::GameObject: ok = x.is_null(); break;
            }
            if (!ok) return Fail("variable '{}' has a value of the wrong kind", name);
        }
        variables_.push_back(std::move(var));
    }
    return true;
}

std::shared_ptr<SharedVariable> TreeBuilder::FindVariable(std::string_view name) const {
    for (const auto& v : variables_)
        if (v->name() == name) return v;
    return nullptr;
}

// path locates the node by child index for the log: "root/1/0" is the first child of the root's
// second child. The result is null on any failure, and the unique_ptrs then release whatever was
// built below this node.
std::unique_ptr<Task> TreeBuilder::BuildNode(const json& j, ParentTask* parent, int depth, const std::string& path) {
    // The root has depth 0, so a node at depth 64 is still accepted and one at depth 65 is
    // refused.
    if (depth > kMaxDepth) {
        Fail("nodes nested deeper than {}", kMaxDepth);
        return nullptr;
    }
    // Counts over the whole tree, not per parent: node 4096 passes and node 4097 is refused.
    if (++nodes_ > kMaxNodes) {
        Fail("more than {} nodes", kMaxNodes);
        return nullptr;
    }
    if (!j.is_object() || !j.contains("task") || !j["task"].is_string()) {
        Fail("node {} names no task class", path);
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "task" && k != "name" && k != "abort" && k != "params" && k != "children" && k != "comment") {
            Fail("node {} has the unknown member '{}'", path, k);
            return nullptr;
        }
    }
    std::string cls = j["task"].get<std::string>();
    std::string where = path + " (" + cls + ")";
    std::unique_ptr<Task> t = TaskRegistry::Create(cls);
    if (!t) {
        Fail("unknown task class '{}' at {}", cls, path);
        return nullptr;
    }
    t->className_ = cls;
    // owner_ is null when a file is only being checked, so code that runs during the build, such
    // as a task's constructor or DeclareParameters, must not reach for the tree.
    t->tree_ = owner_;
    t->parent_ = parent;
    if (j.contains("name")) {
        if (!j["name"].is_string()) {
            Fail("node {}: 'name' must be text", where);
            return nullptr;
        }
        t->nodeName_ = j["name"].get<std::string>();
    }

    // Null for a leaf, which is how the child checks below tell the two apart.
    auto* asParent = dynamic_cast<ParentTask*>(t.get());
    if (j.contains("abort")) {
        auto* comp = dynamic_cast<Composite*>(t.get());
        const json& a = j["abort"];
        if (!comp || !a.is_string()) {
            Fail("node {}: only a composite takes an 'abort' type", where);
            return nullptr;
        }
        std::string s = a.get<std::string>();
        if (s == "None") comp->abortType = AbortType::None;
        else if (s == "Self") comp->abortType = AbortType::Self;
        else if (s == "LowerPriority") comp->abortType = AbortType::LowerPriority;
        else if (s == "Both") comp->abortType = AbortType::Both;
        else {
            Fail("node {}: unknown abort type '{}'", where, s);
            return nullptr;
        }
    }

    if (j.contains("params")) {
        if (!j["params"].is_object()) {
            Fail("node {}: 'params' must be an object", where);
            return nullptr;
        }
        if (!SetParameters(*t, j["params"], where)) return nullptr;
    }

    size_t count = 0;
    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            Fail("node {}: 'children' must be a list", where);
            return nullptr;
        }
        count = j["children"].size();
    }
    // An empty "children" list counts as none, so a leaf may carry one.
    if (!asParent) {
        if (count > 0) {
            Fail("node {} is a leaf and cannot have children", where);
            return nullptr;
        }
        return t;
    }
    // The limits come from the node class: a decorator with the default limits is refused with 0
    // or 2 children, while a parent that overrides neither limit takes any number, even none.
    if (int(count) < asParent->MinChildren() || count > size_t(asParent->MaxChildren())) {
        Fail("node {} has {} children", where, count);
        return nullptr;
    }
    for (size_t i = 0; i < count; ++i) {
        auto c = BuildNode(j["children"][i], asParent, depth + 1, path + "/" + std::to_string(i));
        if (!c) return nullptr;
        // Children are stored in file order, and that position is the index RunChild and StopChild
        // take.
        asParent->children_.push_back(std::move(c));
    }
    return t;
}

// The task lists pointers to its own fields, and the values are written straight through them.
// Parameters missing from params are not touched, and a name the task did not declare refuses the
// file.
bool TreeBuilder::SetParameters(Task& t, const json& params, const std::string& where) {
    TaskParameters p;
    t.DeclareParameters(p);
    for (auto it = params.begin(); it != params.end(); ++it) {
        const TaskParameters::Field* field = nullptr;
        for (const auto& [name, f] : p.fields())
            if (name == it.key()) field = &f;
        if (!field) return Fail("node {} has no parameter '{}'", where, it.key());
        if (!SetField(*field, it.value(), where + "." + it.key())) return false;
    }
    return true;
}

namespace {

// Needs exactly n numbers. Elements before a bad one have already been written to out when it
// returns false.
bool ReadVector(const json& v, float* out, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

}  // namespace

bool TreeBuilder::SetField(const TaskParameters::Field& f, const json& v, const std::string& what) {
    // Handles the parameters of a shared kind. A JSON object always means a binding; anything else
    // goes to the literal callback, which checks the type and sets the node's own value.
    auto bindOrSet = [&](auto* shared, auto literal) -> bool {
        using S = std::remove_pointer_t<decltype(shared)>;
        if (v.is_object()) {
            if (v.size() != 1 || !v.contains("shared") || !v["shared"].is_string())
                return Fail("{}: a shared parameter is written {{\"shared\": \"Name\"}}", what);
            std::string name = v["shared"].get<std::string>();
            auto var = FindVariable(name);
            if (!var) return Fail("{} names the undeclared variable '{}'", what, name);
            // Kinds must match exactly, with no conversion: a SharedFloat cannot be bound to an
            // Int variable. The readers in VariableTraits pick a member of VariableValue by kind,
            // so a mismatch would read one that was never set.
            if (var->kind() != S::kind)
                return Fail("{} needs a {} variable, '{}' is {}", what, ToString(S::kind), name, ToString(var->kind()));
            // Replaces the parameter's private variable with the tree's own, so a write by one
            // bound node is seen by the others.
            shared->Bind(var);
            return true;
        }
        return literal(*shared);
    };
    // The branch is chosen at compile time for each pointer type in Field. It has to be if
    // constexpr, since an assignment meant for one type would not compile for the others.
    return std::visit(
        [&](auto* field) -> bool {
            using F = std::remove_pointer_t<decltype(field)>;
            if constexpr (std::is_same_v<F, float>) {
                if (!v.is_number()) return Fail("{} must be a number", what);
                *field = v.get<float>();
            } else if constexpr (std::is_same_v<F, int>) {
                if (!v.is_number_integer()) return Fail("{} must be a whole number", what);
                *field = v.get<int>();
            } else if constexpr (std::is_same_v<F, bool>) {
                if (!v.is_boolean()) return Fail("{} must be true or false", what);
                *field = v.get<bool>();
            } else if constexpr (std::is_same_v<F, std::string>) {
                if (!v.is_string()) return Fail("{} must be text", what);
                *field = v.get<std::string>();
            } else if constexpr (std::is_same_v<F, Vector2>) {
                if (!ReadVector(v, &field->x, 2)) return Fail("{} must be [x, y]", what);
            } else if constexpr (std::is_same_v<F, Vector3>) {
                // Read into a local array first, so a refused list leaves the parameter unchanged.
                float xyz[3];
                if (!ReadVector(v, xyz, 3)) return Fail("{} must be [x, y, z]", what);
                *field = Vector3(xyz[0], xyz[1], xyz[2]);
            } else if constexpr (std::is_same_v<F, SharedFloat>) {
                return bindOrSet(field, [&](SharedFloat& s) {
                    if (!v.is_number()) return Fail("{} must be a number or a shared float", what);
                    s.SetValue(v.get<float>());
                    return true;
                });
            } else if constexpr (std::is_same_v<F, SharedInt>) {
                return bindOrSet(field, [&](SharedInt& s) {
                    if (!v.is_number_integer()) return Fail("{} must be a whole number or a shared int", what);
                    s.SetValue(v.get<int>());
                    return true;
                });
            } else if constexpr (std::is_same_v<F, SharedBool>) {
                return bindOrSet(field, [&](SharedBool& s) {
                    if (!v.is_boolean()) return Fail("{} must be true, false or a shared bool", what);
                    s.SetValue(v.get<bool>());
                    return true;
                });
            } else {
                // Object kinds have no literal form: only a binding or null.
                return bindOrSet(field, [&](auto&) {
                    // With null the parameter stays unbound and keeps the value its task's
                    // constructor gave it.
                    if (!v.is_null()) return Fail("{} takes only a shared variable", what);
                    return true;
                });
            }
            return true;
        },
        f);
}

}  // namespace engine::bt
