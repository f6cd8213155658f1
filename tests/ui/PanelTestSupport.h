#pragma once
// A usable object that does nothing: the target panels are handed out for,
// compared by identity only.

#include "frame/ports/IInteraction.h"

namespace game::panel_test {

struct Usable : IInteraction {
    bool CanInteractive(IPlayerObject&) override { return true; }
    void OnHighlighted(IPlayerObject&) override {}
    void OnCancelHighlight(IPlayerObject&) override {}
    void OnInteractionStart(IPlayerObject&) override {}
    void OnInteraction(IPlayerObject&) override {}
};

}  // namespace game::panel_test
