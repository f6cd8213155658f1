// The text field, fed SDL key and text events through the input manager as
// the frame pump feeds them, without a window.

#include <cstring>
#include <variant>

#include "UIInputFixture.h"
#include "engine/input/InputPlayer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIText.h"

using namespace engine;

namespace ui_test {
namespace {

// A key: the scancode, the key it types, the modifiers.
struct Key {
    SDL_Scancode sc;
    // Left unknown for keys given by scancode alone, such as kBack, so those cases pass only if
    // the field goes by the scancode.
    SDL_Keycode sym = SDLK_UNKNOWN;
    Uint16 mod = KMOD_NONE;
};
using Step = std::variant<Key, const char*>;  // a key, or typed text

const Key kBack{SDL_SCANCODE_BACKSPACE}, kDel{SDL_SCANCODE_DELETE}, kLeft{SDL_SCANCODE_LEFT},
    kRight{SDL_SCANCODE_RIGHT}, kHome{SDL_SCANCODE_HOME}, kEnd{SDL_SCANCODE_END},
    kShiftHome{SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LSHIFT}, kShiftLeft{SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LSHIFT},
    kCtrlA{SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL}, kCtrlV{SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL};

// Builds a field with its text and its placeholder as children, keeps what the field's two events
// report, and stands in for the clipboard. A test selects the field with Focus, feeds steps with
// Run, then reads the field and the two lists.
class InputFieldTest : public UIInputTest {
public:
    InputFieldTest() {
        GameObject* go = Element("Field", {100, 100, 300, 40});
        field = go->AddComponent<InputField>();
        text = Element("Text", {0, 0, 300, 40}, go, false)->AddComponent<UIText>();
        placeholder = Element("Placeholder", {0, 0, 300, 40}, go, false)->AddComponent<UIText>();
        placeholder->SetText("Type here");
        field->textComponent = Ref<UIText>(text);
        field->placeholder = Ref<UIGraphic>(placeholder);
        field->SetTextWithoutNotify("");  // shows the placeholder
        field->onValueChanged.AddListener([this](std::string t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](std::string t) { ends.push_back(t); });
        // The lambda reads the member when it is called, so a test may set clipboard at any time
        // before it feeds the paste.
        input->clipboardSource = [this] { return clipboard; };
        Layout();
    }

    // Sends the press and the release back to back, so both fall before the same frame. The menu
    // actions are still expected to report such a short press as down after Run's frame.
    void Feed(const Key& k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = k.sc;
        e.key.keysym.sym = k.sym;
        e.key.keysym.mod = k.mod;
        input->HandleEvent(e);
        e.type = SDL_KEYUP;
        input->HandleEvent(e);
    }
    void Feed(const char* typed) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The copy stops one byte short of the array and the event starts zeroed, so the text
        // stays terminated. Longer text would be cut there, perhaps inside a UTF-8 character.
        std::strncpy(e.text.text, typed, sizeof e.text.text - 1);
        input->HandleEvent(e);
    }
    // Each step fed, then one frame.
    void Run(std::initializer_list<Step> steps) {
        // The variant's type picks the Feed overload. The whole list goes in before the frame, so
        // a key and the text it types can share a frame as they do in real typing.
        for (const Step& s : steps) std::visit([this](const auto& v) { Feed(v); }, s);
        Frames(1);
    }
    // Goes through the event system's selection. The focus holds at once, with no frame between.
    void Focus() { events->SetSelectedGameObject(&field->gameObject()); }

    InputField* field = nullptr;
    UIText* text = nullptr;
    UIText* placeholder = nullptr;
    std::vector<std::string> changes, ends;
    std::string clipboard;
};

TEST_F(InputFieldTest, TypingGoesToTheFocusedFieldOnlyWhileItHasTheFocus) {
    EXPECT_TRUE(placeholder->enabled());
    Run({"ab"});
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(input->textInputActive());

    Focus();
    EXPECT_TRUE(input->textInputActive());
    Run({"h", "\xC3\xA9", "llo"});  // "héllo", the é as two bytes
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    EXPECT_EQ(text->text(), field->text());
    EXPECT_FALSE(placeholder->enabled());
    // The caret counts characters: five here, though the text is six bytes long.
    EXPECT_EQ(field->caretPosition(), 5);
    // One change for each text event, neither for each character nor for the frame: five
    // characters came as three events within one frame.
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_TRUE(ends.empty());

    // Taking the selection away ends the edit at once, so onEndEdit has the text before another
    // frame runs.
    events->SetSelectedGameObject(nullptr);
    EXPECT_FALSE(input->textInputActive());
    EXPECT_EQ(ends, std::vector<std::string>{"h\xC3\xA9llo"});
    Run({"x", kBack});
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
}

TEST_F(InputFieldTest, EditKeysMoveTheCaretAndEditAroundIt) {
    struct Case {
        const char* start;
        // The list only points at its steps. They live as long as the cases array because its
        // elements are initialised in place; a Case copied into longer-lived storage would point
        // at dead steps.
        std::initializer_list<Step> steps;
        const char* text;
        int caret;
    };
    // The caret starts after the last character. In the axbcy case Home and Right put it at 1, x
    // moves it to 2, End to 4 and y to 5. In the axbc case two Shift+Lefts select bc, Left drops
    // the selection with the caret at 1, and x goes in there. The last case splits its literal
    // because b is a hex digit and would otherwise join the escape before it.
    const Case cases[] = {
        {"abc", {kBack}, "ab", 2},
        {"abc", {kLeft, kBack}, "ac", 1},
        {"abc", {kHome, kDel}, "bc", 0},
        {"abc", {kDel}, "abc", 3},                    // nothing after the caret
        {"abc", {kHome, kBack}, "abc", 0},            // nothing before it
        {"abc", {kHome, kRight, "x", kEnd, "y"}, "axbcy", 5},
        {"abc", {kLeft, kShiftHome, kBack}, "c", 0},  // Shift selects
        {"abc", {kShiftLeft, kShiftLeft, kLeft, "x"}, "axbc", 2},  // Left drops a selection at its start
        {"abc", {kCtrlA, "z"}, "z", 1},
        {"a\xE6\x97\xA5" "b", {kLeft, kBack}, "ab", 1},  // one character of three bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // The text goes in before the focus comes, and the focus is dropped at the end of the
        // round, so each case is an edit of its own.
        field->SetTextWithoutNotify(c.start);
        Focus();
        Run(c.steps);
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(field->caretPosition(), c.caret);
        events->SetSelectedGameObject(nullptr);
    }
}

TEST_F(InputFieldTest, TypingAndEditKeysAreNoMenuActionsWhileReturnAndControllersStillAre) {
    InputPlayer& player = *input->GetPlayer(0);
    Controller& pad = input->AddVirtualController();
    Run({kBack});
    EXPECT_TRUE(player.GetButtonDown("UICancel"));  // without focus Backspace cancels

    field->SetTextWithoutNotify("12");
    Focus();
    Run({kBack});
    EXPECT_EQ(field->text(), "1");
    EXPECT_FALSE(player.GetButtonDown("UICancel"));
    // Space arrives both as a key and as text. The key must not submit, yet the text must still be
    // typed.
    Run({Key{SDL_SCANCODE_SPACE, SDLK_SPACE}, " "});
    EXPECT_FALSE(player.GetButtonDown("UISubmit"));
    EXPECT_EQ(field->text(), "1 ");
    // Set on the device itself because the key has to be held while the frame reads the axis; Feed
    // would have released it already.
    input->keyboard().SetButton(SDL_SCANCODE_LEFT, true);
    Frames(1);
    EXPECT_EQ(player.GetAxis("UIHorizontal"), 0.0f);
    input->keyboard().SetButton(SDL_SCANCODE_LEFT, false);

    Run({Key{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE}});
    EXPECT_TRUE(player.GetButtonDown("UICancel"));
    Run({Key{SDL_SCANCODE_RETURN, SDLK_RETURN}});
    EXPECT_EQ(ends, std::vector<std::string>{"1 "});  // the submit reached the field
    input->keyboard().SetButton(SDL_SCANCODE_DOWN, true);
    Frames(1);
    EXPECT_LT(player.GetAxis("UIVertical"), 0.0f);
    input->keyboard().SetButton(SDL_SCANCODE_DOWN, false);

    std::vector<InputPlayer*> holders = input->PlayersOf(pad);
    // Stops the test here if no player holds the pad, as holders[0] below needs one.
    ASSERT_FALSE(holders.empty());
    pad.SetButton(JoystickElement::DPadRight, true);
    Frames(1);
    EXPECT_GT(holders[0]->GetAxis("UIHorizontal"), 0.0f);
}

TEST_F(InputFieldTest, TheIntegerTypeAndTheLimitFilterTypedAndPastedText) {
    field->SetContentType(InputContentType::IntegerNumber);
    field->SetCharacterLimit(5);
    Focus();
    // The filter works by character and does not refuse a whole event: 2a leaves the 2 and -3
    // leaves the 3.
    Run({"1", "2a", "-3", " "});
    EXPECT_EQ(field->text(), "123");
    clipboard = "4x5678";
    // Two of the five places are free. The x is dropped without using one, so 4 and 5 go in and
    // 678 finds no room.
    Run({kCtrlV});
    EXPECT_EQ(field->text(), "12345");
    Run({"9"});
    EXPECT_EQ(field->text(), "12345");
    // A paste over a selection has the selection's room too.
    clipboard = "777";
    // The text is full, but the selected 45 makes way, so two of the three sevens fit after 123.
    Run({kShiftLeft, kShiftLeft, kCtrlV});
    EXPECT_EQ(field->text(), "12377");

    // The limit counts characters, not bytes; code's text is cut to it as well.
    field->SetContentType(InputContentType::Standard);
    field->SetCharacterLimit(3);
    field->SetText("");
    // Three characters of three bytes each reach the limit of 3, so the x and the newline after
    // them are left out.
    Run({"\xE6\x97\xA5\xE6\x9C\xAC", "\xE8\xAA\x9E" "x", "\n"});
    EXPECT_EQ(field->text(), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    field->SetText("abcdef");
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(InputFieldTest, AClickSelectsTheFieldAndTheCaretBlinks) {
    Click(120, 120);
    EXPECT_EQ(events->currentSelectedGameObject(), &field->gameObject());
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(input->textInputActive());

    field->caretBlinkRate = 1;  // shown half a second, hidden half a second
    Run({"a"});
    EXPECT_TRUE(field->caretVisible());
    // 36 frames are 0.6 s at sixty a second: past the half second shown, and short of the next
    // showing at one second.
    Frames(36);
    EXPECT_FALSE(field->caretVisible());
    Run({"b"});  // an edit shows it again at once
    EXPECT_TRUE(field->caretVisible());

    // The caret stands after the text, and moves left with the caret.
    float atEnd = text->CaretAt(2).x;
    EXPECT_GT(atEnd, text->CaretAt(0).x);
    // Switching the object off must also end text input, at once and without a change of selection
    // by the test.
    field->gameObject().SetActive(false);
    EXPECT_FALSE(input->textInputActive());
}

}  // namespace
}  // namespace ui_test
