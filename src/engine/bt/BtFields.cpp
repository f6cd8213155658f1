// The fields that template files set on behaviour trees.

#include "engine/bt/BehaviorTree.h"
#include "engine/core/ComponentFields.h"

namespace engine::bt {
namespace {

const auto tree = ComponentFields<BehaviorTree>("BehaviorTree")
    .Name("tree", &BehaviorTree::treeName, "behaviour tree")
    .Bool("startWhenEnabled", &BehaviorTree::startWhenEnabled)
    .Bool("pauseWhenDisabled", &BehaviorTree::pauseWhenDisabled);

}  // namespace
}  // namespace engine::bt
