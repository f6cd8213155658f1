#pragma once
// A button: a click or a submit while it is interactable calls its click
// listeners. The game's windows clear the listeners and add their own.

#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UIListeners<> onClick;

    // What a click does: the listeners, when active and interactable.
    void Press();

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;
};

}  // namespace engine
