#pragma once
// Listeners told after a Transform was put under another parent (the moved
// object's own Transform, not its children's), active or not. A library
// whose components depend on their parent adds one at start-up.

#include <vector>

namespace engine {

class Transform;

using ParentChangedListener = void (*)(Transform& moved);

void AddParentChangedListener(ParentChangedListener listener);
const std::vector<ParentChangedListener>& ParentChangedListeners();

}  // namespace engine
