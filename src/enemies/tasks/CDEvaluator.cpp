#include "enemies/tasks/CDEvaluator.h"

#include "enemies/tasks/CreatureAction.h"

namespace game {

using engine::bt::TaskStatus;

bool CDEvaluator::CanExecute() { return recorded_ == TaskStatus::Running || recorded_ == TaskStatus::Inactive; }

// After the child's run this is its result; when the child was not run,
// the result it last reported.
TaskStatus CDEvaluator::Decorate(TaskStatus s) { return CanExecute() ? s : recorded_; }

void CDEvaluator::OnEnd() { lastTime_ = GameTime(); }

namespace {
engine::bt::TaskRegistration<CDEvaluator> regCDEvaluator("CDEvaluator");
}  // namespace

}  // namespace game
