/*
 * Gives the screen box a mask clips to, and tells whether a point passes all the enabled masks
 * from an element upwards.
 */
#include "engine/ui/RectMask.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect RectMask::screenClip() const {
    RectTransform* rt = RectTransform::Of(gameObject());
    return rt ? rt->screenRect() : Rect{};
}

bool RectMask::InsideAll(const Transform& t, Vector2 p) {
    for (const Transform* cur = &t; cur; cur = cur->parent()) {
        RectMask* m = cur->gameObject().GetComponent<RectMask>();
        if (!m || !m->enabled()) continue;
        RectTransform* rt = RectTransform::Of(cur->gameObject());
        // A mask whose object has no RectTransform lets the point through.
        if (rt && !rt->ContainsScreenPoint(p)) return false;
    }
    return true;
}

}  // namespace engine
