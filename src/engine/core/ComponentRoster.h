#pragma once
// The components of one kind that are looked up many times a frame (the
// scene's path finder, the audio listener, the layout groups), kept from
// their Awake to their OnDestroy, so that finding them scans no world.
// One per world and kind: world.Singleton<ComponentRoster<PathFinder>>().

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class ComponentRoster {
public:
    void Add(T& c) { all_.push_back(&c); }
    void Remove(T& c) { all_.erase(std::remove(all_.begin(), all_.end(), &c), all_.end()); }
    // In the order they woke.
    const std::vector<T*>& all() const { return all_; }
    // The first one active and enabled, or nullptr.
    T* FirstActive() const {
        for (T* c : all_)
            if (c->isActiveAndEnabled()) return c;
        return nullptr;
    }

private:
    std::vector<T*> all_;
};

}  // namespace engine
