#pragma once
// A creature's side of path finding: asks the scene's path finder for a path
// and hands the result to a callback after this frame's Update (routines
// included), never inside the call that asked. A new request replaces one
// still pending, whose callback is then never called; disabling the seeker
// drops its request. Without an active path finder the callback receives an
// error path.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/path/PathFinder.h"

namespace engine {

class Seeker : public Component {
public:
    using Callback = std::function<void(const Path&)>;

    Seeker() = default;
    // A copy starts with no request of its own.
    Seeker(const Seeker& o) : Component(o) {}

    void StartPath(Vector3 start, Vector3 end, Callback callback);
    void CancelCurrentPathRequest();
    bool IsDone() const { return !pending_; }

    void OnDisable() override { CancelCurrentPathRequest(); }

private:
    friend class PathRequests;
    void Deliver();

    bool pending_ = false;
    Vector3 start_, end_;
    Callback callback_;
};

}  // namespace engine
