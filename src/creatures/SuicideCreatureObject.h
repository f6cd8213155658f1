#pragma once
// A creature that ends itself: it dashes to a point and leaves the world
// without being killed (no death, no kill credit). The minion kinds that end
// themselves derive from it and override DestroySelf.

#include <functional>

#include "creatures/CreatureObject.h"

namespace game {

class SuicideCreatureObject : public CreatureObject {
public:
    using CreatureObject::Suicide;

    // Host, from a minion's behaviour task: the body is tweened to
    // `targetPos` (x and y) over `duration` seconds; when it arrives,
    // DestroySelf runs, then `callback`. A creature that dies on the way
    // does neither.
    virtual void Suicide(engine::Vector3 targetPos, float duration, std::function<void()> callback);
    // Host: the creature removes itself (CreatureObject::Suicide).
    virtual void DestroySelf();
};

}  // namespace game
