/*
 * Keeps a process-wide, mutex-guarded set of living objects' addresses, so a pointer can be
 * checked without being dereferenced.
 */
#include "engine/core/Object.h"

#include <mutex>
#include <unordered_set>

namespace engine::object_detail {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_set<const Object*> alive;
    static inline bool gone = false;  // objects may outlive the registry at exit
    ~Registry() { gone = true; }
};

Registry& Objects() {
    static Registry r;
    return r;
}

}  // namespace

void Born(const Object* o) {
    Registry& r = Objects();
    std::lock_guard lock(r.mutex);
    r.alive.insert(o);
}

void Died(const Object* o) {
    // Checked before the lock, since at exit the mutex and the set may already be destroyed.
    if (Registry::gone) return;
    Registry& r = Objects();
    std::lock_guard lock(r.mutex);
    r.alive.erase(o);
}

bool IsAlive(const Object* o) {
    // With no set left to ask, every pointer counts as alive.
    if (Registry::gone) return true;
    Registry& r = Objects();
    std::lock_guard lock(r.mutex);
    return r.alive.count(o) > 0;
}

}  // namespace engine::object_detail
