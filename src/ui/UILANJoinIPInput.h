#pragma once
// The address field of the join panel, a menu button around a text field:
// while the button is highlighted the field is the UI's selected object, so
// it has the keyboard; the highlight going clears that selection.

#include <string>

#include "engine/core/Object.h"
#include "ui/HBButton.h"

namespace engine {
class InputField;
}

namespace game {

class UILANJoinIPInput : public HBButton {
public:
    engine::Ref<engine::InputField> inputField;

    // The typed text.
    std::string Text() const;
    void SetHighlighted(bool value) override;
};

}  // namespace game
