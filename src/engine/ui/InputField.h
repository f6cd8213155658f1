#pragma once
// A one-line text field: its text, a placeholder shown while it is empty, a
// blinking caret, a selection, a character limit and a content type.
//
// Focus: the field has the keyboard while it is the event system's selected
// object (a click on it selects it; code calls Select()). While it has the
// focus, SDL's text input runs (InputManager::SetTextInput) and the keys that
// type or edit are held back from the input players, so Backspace or a letter
// is no menu or game action; Return, Escape, Up, Down and controllers keep
// navigating. Typed UTF-8 text goes in at the caret, replacing the selection;
// Backspace, Delete, Left, Right, Home, End (Shift extends the selection),
// Ctrl+A (select all) and Ctrl+V (paste the clipboard) edit it.
//
// From a layout: an element with the "InputField" component (a Selectable:
// colours, navigation) and two children with a "UIText", for the text and
// the placeholder, named by path from the layout's root:
//   "components": { "InputField": { "textComponent": "Field/Text", "placeholder": "Field/Placeholder",
//                                   "characterLimit": 15, "contentType": "IntegerNumber", "text": "" } }
// content/ui/Test/Widgets/InputField.json is a whole one to copy from.
// The caret and the selection are drawn over the text component by a child
// the field adds to it ("InputFieldCaret"); caretColor, selectionColor,
// caretWidth and caretBlinkRate style them.
//
// From code: field->text(), SetText (tells onValueChanged), SetTextWithoutNotify;
// onValueChanged hears every change of the text, onEndEdit hears the text when
// Return submits it or the field loses the focus. Tests feed SDL key and text
// events to the InputManager (HandleEvent) and run a frame, or call
// TypeText / PressKey directly; InputManager::clipboardSource fakes the clipboard.

#include <SDL.h>

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

class UIText;

// Standard takes any text but line breaks and control characters;
// IntegerNumber only the digits 0-9.
enum class InputContentType { Standard, IntegerNumber };

class InputField : public Selectable, public ISubmitHandler {
public:
    const std::string& text() const { return text_; }
    // Puts the caret at the end of the new text.
    void SetText(std::string t) { Set(std::move(t), true); }
    void SetTextWithoutNotify(std::string t) { Set(std::move(t), false); }
    UIListeners<std::string> onValueChanged;
    UIListeners<std::string> onEndEdit;

    Ref<UIText> textComponent;
    Ref<UIGraphic> placeholder;
    // Characters (not bytes) the text may hold; 0: no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int n);
    InputContentType contentType() const { return contentType_; }
    void SetContentType(InputContentType t);

    Color caretColor{0.2f, 0.2f, 0.2f, 1};
    Color selectionColor{0.65f, 0.8f, 1.0f, 0.75f};
    float caretWidth = 2;        // canvas units
    float caretBlinkRate = 0.85f;  // blinks a second; 0: always shown

    // It has the keyboard: selected, active and interactable.
    bool isFocused() const;
    // Caret and selection anchor, in characters from the start; equal when
    // nothing is selected.
    int caretPosition() const { return caret_; }
    int selectionAnchor() const { return anchor_; }
    void SetSelection(int anchor, int caret);
    bool hasSelection() const { return anchor_ != caret_; }
    // Whether the caret is shown at this moment of its blink.
    bool caretVisible() const;

    // Typed text at the caret, through the content type and the limit.
    void TypeText(std::string_view utf8);
    // An edit key (Backspace, Delete, arrows, Home, End, Ctrl+A, Ctrl+V).
    void PressKey(SDL_Scancode scancode, SDL_Keycode key, Uint16 mod);

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnSubmit() override;

private:
    // Code's text: filtered, the caret at its end.
    void Set(std::string t, bool notify);
    void Commit(std::string t, bool notify);
    // Keeps what the content type allows, up to the limit's room.
    std::string Filter(std::string_view utf8, int room) const;
    void Replace(std::string_view with);
    void Show();
    // Readies the text component: plain text on one line, the caret's child.
    void Attach();
    void Blink();

    std::string text_;
    int characterLimit_ = 0;
    InputContentType contentType_ = InputContentType::Standard;
    int caret_ = 0, anchor_ = 0;
    double blinkStart_ = 0;
    bool focusHeld_ = false;  // this field started the text input
};

// Draws a field's selection and caret over its text; the field adds it to
// its text component's object as a child covering the text.
class InputFieldCaret : public UIGraphic {
public:
    InputFieldCaret() { SetRaycastTarget(false); }
    void DrawGraphic(UIDrawArgs& args) override;
};

}  // namespace engine
