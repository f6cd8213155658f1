#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }

namespace {

// Calls `f` for each enabled group from `t` up, until one ignores its parents
// or `f` says stop.
template <class F>
void ForGroups(const Transform& t, F f) {
    std::vector<CanvasGroup*> gs;
    for (const Transform* p = &t; p; p = p->parent()) {
        gs.clear();
        p->gameObject().GetComponents<CanvasGroup>(gs);
        bool stop = false;
        for (CanvasGroup* g : gs) {
            if (!g->enabled()) continue;
            if (!f(*g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::CombinedAlpha(const Transform& t) {
    float a = 1;
    ForGroups(t, [&](CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

namespace {

// False when an enabled group on the way up has the flag off.
bool AllGroups(const Transform& t, bool (CanvasGroup::*flag)() const) {
    bool ok = true;
    ForGroups(t, [&](CanvasGroup& g) {
        ok = (g.*flag)();
        return ok;
    });
    return ok;
}

}  // namespace

bool CanvasGroup::GroupsAllowInteraction(const Transform& t) { return AllGroups(t, &CanvasGroup::interactable); }

bool CanvasGroup::GroupsBlockRaycasts(const Transform& t) { return AllGroups(t, &CanvasGroup::blocksRaycasts); }

}  // namespace engine
