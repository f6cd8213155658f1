/*
 * Edits a single line of UTF-8 text while the field is selected, active and interactable. Update
 * hands queued input to TypeText and PressKey; edits then pass through Replace, which filters what
 * is inserted, and Commit, which stores, shows and announces the result. Caret and anchor count
 * characters, not bytes, and become byte offsets only where the string is cut or drawn. OnSelect
 * turns text input on, and focusHeld_ records that OnDeselect or OnDisable still has to turn it
 * off.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"

namespace engine {
namespace {

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

int CountCharacters(std::string_view s) {
    return int(std::count_if(s.begin(), s.end(), [](char c) { return !Continuation(static_cast<unsigned char>(c)); }));
}

// The byte where character `index` begins (the end past the last).
size_t ByteOf(std::string_view s, int index) {
    // For "aé" (bytes 61 C3 A9), index 1 gives byte 1 and index 2 gives 3, the end.
    size_t i = 0;
    for (int n = 0; i < s.size(); ++i) {
        if (Continuation(static_cast<unsigned char>(s[i]))) continue;
        if (n++ == index) return i;
    }
    return s.size();
}

// The whole characters of `s`, one at a time; a broken sequence is dropped.
template <class F>
void EachCharacter(std::string_view s, F&& f) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation byte
        // gives 0.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool whole = len > 0 && i + len <= s.size();
        for (size_t k = 1; whole && k < len; ++k) whole = Continuation(static_cast<unsigned char>(s[i + k]));
        if (!whole) {
            // Steps one byte, not the announced length, so a good character right after a broken
            // lead byte is kept.
            ++i;
            continue;
        }
        f(s.substr(i, len));
        i += len;
    }
}

bool Ctrl(Uint16 mod) { return (mod & KMOD_CTRL) != 0; }
bool Shift(Uint16 mod) { return (mod & KMOD_SHIFT) != 0; }

}  // namespace

void InputField::SetCharacterLimit(int n) {
    characterLimit_ = std::max(n, 0);
    // Refilters the present text under the new limit. The caret goes to the end even when nothing
    // is cut.
    Set(text_, true);
}

void InputField::SetContentType(InputContentType t) {
    contentType_ = t;
    Set(text_, true);
}

// Worked out afresh on each call, so it can turn false while focusHeld_ is still set.
bool InputField::isFocused() const { return IsSelected() && isActiveAndEnabled() && IsInteractable(); }

void InputField::SetSelection(int anchor, int caret) {
    int n = CountCharacters(text_);
    anchor_ = std::clamp(anchor, 0, n);
    caret_ = std::clamp(caret, 0, n);
    Blink();
}

std::string InputField::Filter(std::string_view utf8, int room) const {
    std::string out;
    EachCharacter(utf8, [&](std::string_view ch) {
        // A negative room means no limit and is never counted down; 0 drops the rest.
        if (room == 0) return;
        auto c = static_cast<unsigned char>(ch[0]);
        if (ch.size() == 1 && (c < 0x20 || c == 0x7F)) return;  // line breaks, tabs, control characters
        if (contentType_ == InputContentType::IntegerNumber && !(ch.size() == 1 && c >= '0' && c <= '9')) return;
        out += ch;
        if (room > 0) --room;
    });
    return out;
}

void InputField::Set(std::string t, bool notify) {
    t = Filter(t, characterLimit_ > 0 ? characterLimit_ : -1);
    caret_ = anchor_ = CountCharacters(t);
    Commit(std::move(t), notify);
}

void InputField::Commit(std::string t, bool notify) {
    bool changed = t != text_;
    text_ = std::move(t);
    // Runs for unchanged text too: Awake relies on this to bring the text component and
    // placeholder in line.
    Show();
    if (changed && notify) onValueChanged.Invoke(text_);
}

void InputField::Replace(std::string_view with) {
    int from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
    size_t b0 = ByteOf(text_, from), b1 = ByteOf(text_, to);
    int room = -1;
    // With a limit of 10, 8 characters and 3 of them selected, room is 10 - (8 - 3) = 5. It stops
    // at 0 because Filter takes a negative room as unlimited.
    if (characterLimit_ > 0) room = std::max(characterLimit_ - (CountCharacters(text_) - (to - from)), 0);
    std::string add = Filter(with, room);
    // An empty insert over a selection goes on, which is how Backspace and Delete erase.
    if (add.empty() && from == to) return;
    std::string t = text_.substr(0, b0) + add + text_.substr(b1);
    // Set before Commit, so that listeners already find the caret in its place in the new text.
    caret_ = anchor_ = from + CountCharacters(add);
    Blink();
    Commit(std::move(t), true);
}

void InputField::TypeText(std::string_view utf8) { Replace(utf8); }

void InputField::PressKey(SDL_Scancode sc, SDL_Keycode key, Uint16 mod) {
    int n = CountCharacters(text_);
    auto moveTo = [&](int to) {
        caret_ = std::clamp(to, 0, n);
        // With Shift the anchor stays behind, which is what makes or extends a selection.
        if (!Shift(mod)) anchor_ = caret_;
        Blink();
    };
    if (Ctrl(mod) && key == SDLK_a) {
        SetSelection(0, n);
        return;
    }
    if (Ctrl(mod) && key == SDLK_v) {
        InputManager* input = world().FindSingleton<InputManager>();
        if (input) Replace(input->ClipboardText());
        return;
    }
    switch (sc) {
    case SDL_SCANCODE_BACKSPACE:
        // Selects the character before the caret, then erases it as a selection: in "abc" with the
        // caret at 3, the anchor becomes 2 and "ab" is left. At 0 nothing is selected and Replace
        // returns.
        if (!hasSelection() && caret_ > 0) anchor_ = caret_ - 1;
        Replace({});
        break;
    case SDL_SCANCODE_DELETE:
        if (!hasSelection() && caret_ < n) anchor_ = caret_ + 1;
        Replace({});
        break;
    case SDL_SCANCODE_LEFT:
        // Without Shift, a selection collapses to its start.
        moveTo(hasSelection() && !Shift(mod) ? std::min(anchor_, caret_) : caret_ - 1);
        break;
    case SDL_SCANCODE_RIGHT:
        moveTo(hasSelection() && !Shift(mod) ? std::max(anchor_, caret_) : caret_ + 1);
        break;
    case SDL_SCANCODE_HOME: moveTo(0); break;
    case SDL_SCANCODE_END: moveTo(n); break;
    default: break;
    }
}

void InputField::Show() {
    if (UIText* t = textComponent.get()) t->SetText(text_);
    if (UIGraphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::Blink() {
    // Restarting the phase keeps the caret visible right after it moves or text is edited.
    blinkStart_ = world().time().unscaledTime;
}

bool InputField::caretVisible() const {
    if (!isFocused()) return false;
    // A rate of zero or less gives a steady caret and keeps the division below from zero.
    if (caretBlinkRate <= 0) return true;
    double period = 1.0 / caretBlinkRate;
    double t = std::fmod(world().time().unscaledTime - blinkStart_, period);
    // Lit for the first half of each period: at rate 2 the period is 0.5 s, so 0.25 s on, 0.25 s
    // off.
    return t < period * 0.5;
}

// Can run repeatedly: OnSelect calls it again, so a text component assigned after Awake still gets
// its caret, and an existing caret child prevents a second.
void InputField::Attach() {
    UIText* t = textComponent.get();
    if (!t) return;
    t->richText = false;
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    for (Transform* ch : t->transform().children())
        if (ch->gameObject().GetComponent<InputFieldCaret>()) return;
    GameObject* go = world().CreateGameObject("Caret", &t->gameObject());
    RectTransform& rt = RectTransform::Ensure(*go);
    // Stretched over the text's rectangle with the same pivot, so positions from CaretAt can be
    // drawn without conversion.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetPivot(t->rectTransform().pivot());
    rt.SetAnchoredPosition({0, 0});
    rt.SetSizeDelta({0, 0});
    go->AddComponent<InputFieldCaret>();
}

void InputField::Awake() {
    Selectable::Awake();
    Attach();
    Set(text_, false);
}

void InputField::OnDisable() {
    // Hands text input back without calling onEndEdit. If the field is still selected when it is
    // enabled again, Update takes the focus anew.
    if (focusHeld_) {
        focusHeld_ = false;
        if (InputManager* input = world().FindSingleton<InputManager>()) input->SetTextInput(false);
    }
    Selectable::OnDisable();
}

void InputField::Update() {
    if (!isFocused()) return;
    InputManager* input = world().FindSingleton<InputManager>();
    if (!input) return;
    if (!focusHeld_) OnSelect();  // became interactable or active again while selected
    for (const InputManager::TextEvent& e : input->textEvents()) {
        // A listener run by the previous event may have ended the focus; the remaining events are
        // then not applied.
        if (!isFocused()) break;
        if (e.kind == InputManager::TextEvent::Kind::Text) TypeText(e.text);
        else PressKey(e.scancode, e.key, e.mod);
    }
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == PointerButton::Left && isActiveAndEnabled() && IsInteractable()) Select();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    // A selected field that cannot take input claims nothing yet; Update calls this again once it
    // can.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    focusHeld_ = true;
    Attach();
    world().Singleton<InputManager>().SetTextInput(true);
    SetSelection(CountCharacters(text_), CountCharacters(text_));
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    // Tests the held focus, not isFocused(), so a field made non-interactable while editing still
    // releases text input and reports its end.
    if (!focusHeld_) return;
    focusHeld_ = false;
    if (InputManager* input = world().FindSingleton<InputManager>()) input->SetTextInput(false);
    anchor_ = caret_;
    onEndEdit.Invoke(text_);
}

void InputField::OnSubmit() {
    // The focus stays, so a later deselect reports the text again.
    if (isFocused()) onEndEdit.Invoke(text_);
}

// --- caret ---------------------------------------------------------------------

void InputFieldCaret::DrawGraphic(UIDrawArgs& args) {
    InputField* field = GetComponentInParent<InputField>();
    UIText* text = field ? field->textComponent.get() : nullptr;
    if (!field || !text || !field->isFocused()) return;
    const std::string& s = field->text();
    auto spot = [&](int character) { return text->CaretAt(ByteOf(s, character)); };
    UIText::CaretSpot at = spot(field->caretPosition());
    // The selection is one horizontal line as thick as the text is high: bottom -10 and top 10
    // give a line at 0, 20 thick.
    float mid = (at.bottom + at.top) * 0.5f, height = at.top - at.bottom;
    if (field->hasSelection()) {
        UIText::CaretSpot from = spot(field->selectionAnchor());
        Color c = field->selectionColor;
        c.a *= args.groupAlpha;
        args.ctx.DrawLine({{from.x, mid}, {at.x, mid}}, height, c, args.toPixels);
    }
    if (field->caretVisible()) {
        Color c = field->caretColor;
        c.a *= args.groupAlpha;
        args.ctx.DrawLine({{at.x, at.bottom}, {at.x, at.top}}, field->caretWidth, c, args.toPixels);
    }
}

}  // namespace engine
