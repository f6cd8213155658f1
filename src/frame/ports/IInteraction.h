#pragma once
// The usable-object protocol between a player creature and an object it walks
// up to (InteractiveObject, in the loot folder, implements it). The player
// calls these on the host, in this order of a use: CanInteractive each frame
// while near, OnHighlighted when it picks the object as its target,
// OnInteractionStart on the press, OnInteraction on the release,
// OnCancelHighlight when it turns to another target or none.

namespace game {

class IPlayerObject;

class IInteraction {
public:
    virtual ~IInteraction() = default;
    // Whether this player may target the object now.
    virtual bool CanInteractive(IPlayerObject& target) = 0;
    virtual void OnHighlighted(IPlayerObject& target) = 0;
    virtual void OnCancelHighlight(IPlayerObject& target) = 0;
    // The interaction button went down while the object was the target.
    virtual void OnInteractionStart(IPlayerObject& target) = 0;
    // The button came up on the object the press started on.
    virtual void OnInteraction(IPlayerObject& target) = 0;
};

}  // namespace game
