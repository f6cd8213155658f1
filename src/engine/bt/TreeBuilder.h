#pragma once
// Builds the tasks of a tree file (internal to the behaviour-tree library).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/bt/SharedVariable.h"
#include "engine/bt/Task.h"
#include "engine/core/Log.h"

namespace engine::bt {

class BehaviorTree;

class TreeBuilder {
public:
    struct Result {
        std::unique_ptr<Task> root;
        std::vector<std::shared_ptr<SharedVariable>> variables;
        bool restartWhenComplete = true;
    };

    // owner may be null when only checking a file.
    TreeBuilder(BehaviorTree* owner, std::string_view source) : owner_(owner), source_(source) {}
    // Nothing (and the reason logged) when the file is refused.
    std::optional<Result> Build(std::string_view text);

    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxNodes = 4096;

private:
    bool ReadVariables(const nlohmann::json& j);
    std::unique_ptr<Task> BuildNode(const nlohmann::json& j, ParentTask* parent, int depth, const std::string& path);
    bool SetParameters(Task& t, const nlohmann::json& params, const std::string& path);
    bool SetField(const TaskParameters::Field& f, const nlohmann::json& v, const std::string& what);
    std::shared_ptr<SharedVariable> FindVariable(std::string_view name) const;
    template <class... A>
    bool Fail(fmt::format_string<A...> f, A&&... a);

    BehaviorTree* owner_;
    std::string source_;
    std::vector<std::shared_ptr<SharedVariable>> variables_;
    int nodes_ = 0;
};

}  // namespace engine::bt
