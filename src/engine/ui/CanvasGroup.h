#pragma once
// Settings for a whole branch of a UI tree: an alpha that multiplies down the
// tree (nested groups combine), whether its selectables take input, and
// whether it stops the pointer.

#include "engine/core/Component.h"

namespace engine {

class Transform;

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    // Off: the selectables below are disabled; plain pointer handlers still
    // get their events.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Off: the pointer goes through the graphics below.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    // Off: the groups above it no longer count for its branch.
    bool ignoreParentGroups = false;

    // The product of the enabled groups' alphas on the way up from `t`.
    static float CombinedAlpha(const Transform& t);
    // False when an enabled group up the tree is not interactable.
    static bool GroupsAllowInteraction(const Transform& t);
    // False when an enabled group up the tree does not block the pointer.
    static bool GroupsBlockRaycasts(const Transform& t);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace engine
