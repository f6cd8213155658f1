/*
 * Queues path requests per world and answers them in one batch after Update, so callbacks run
 * outside the StartPath call that asked.
 */
#include "engine/path/Seeker.h"

#include <vector>

#include "engine/core/World.h"

namespace engine {

// The seekers with a pending request in one world, answered in the order asked.
class PathRequests {
public:
    explicit PathRequests(World& w) : world_(w) {
        hook_ = w.AddHook(FramePhase::AfterUpdate, [this] { Run(); });
    }
    ~PathRequests() { world_.RemoveHook(FramePhase::AfterUpdate, hook_); }
    PathRequests(const PathRequests&) = delete;
    PathRequests& operator=(const PathRequests&) = delete;

    void Add(Seeker& s) { queue_.emplace_back(&s); }

private:
    void Run() {
        // Requests made by the callbacks wait for the next frame.
        auto batch = std::move(queue_);
        queue_.clear();
        for (auto& s : batch)
            if (s && s->pending_) s->Deliver();
    }

    World& world_;
    ConnectionId hook_ = 0;
    std::vector<Ref<Seeker>> queue_;
};

void Seeker::StartPath(Vector3 start, Vector3 end, Callback callback) {
    start_ = start;
    end_ = end;
    callback_ = std::move(callback);
    // A seeker still pending keeps its place in the queue and just gets new data. Cancelling and
    // asking again queues it twice; the first entry delivers and clears pending_, so Run skips the
    // second.
    if (!pending_) world().Singleton<PathRequests>().Add(*this);
    pending_ = true;
}

void Seeker::CancelCurrentPathRequest() {
    pending_ = false;
    callback_ = nullptr;
}

void Seeker::Deliver() {
    pending_ = false;
    // Moved out before the call, so a callback that starts a new path does not have its new
    // request overwritten.
    Callback cb = std::move(callback_);
    callback_ = nullptr;
    PathFinder* finder = PathFinder::Active(world());
    Path path = finder ? finder->FindPath(start_, end_) : Path{};
    if (cb) cb(path);
}

}  // namespace engine
