#pragma once
// What the weak-status buff and the tree's weak test ask of a boss (the
// bosses' folder implements it), so neither needs that later folder.

namespace game {

class IBossWeakStatus {
public:
    virtual ~IBossWeakStatus() = default;
    // True while the boss is in its weak status.
    virtual bool IsWeak() const = 0;
    // Starts (or starts again) the weak status.
    virtual void EnterWeakStatus() = 0;
};

}  // namespace game
