#pragma once
// Results of a behaviour-tree node. A task's update returns Failure, Success
// or Running; Inactive is only the state of a node that has not run.

namespace engine::bt {

enum class TaskStatus { Inactive = 0, Failure = 1, Success = 2, Running = 3 };

const char* ToString(TaskStatus s);

}  // namespace engine::bt
