/*
 * Ties the button's highlight to the event system's selection, and reads the typed text, which is
 * empty when there is no field.
 */
#include "ui/UILANJoinIPInput.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace game {

namespace {

const auto fields = engine::ComponentFields<UILANJoinIPInput>("UILANJoinIPInput")
    .Inherits<HBButton>()
    .Ref("inputField", &UILANJoinIPInput::inputField);

}  // namespace

std::string UILANJoinIPInput::Text() const { return inputField ? inputField->text() : std::string(); }

void UILANJoinIPInput::SetHighlighted(bool value) {
    HBButton::SetHighlighted(value);
    engine::EventSystem* events = engine::EventSystem::Current(world());
    if (!events || !inputField) return;
    engine::GameObject* field = &inputField->gameObject();
    // Selection is cleared only while this field still holds it, so losing the highlight late
    // cannot take the keyboard from another object.
    if (value) {
        if (events->currentSelectedGameObject() != field) events->SetSelectedGameObject(field);
    } else if (events->currentSelectedGameObject() == field) {
        events->SetSelectedGameObject(nullptr);
    }
}

}  // namespace game
