// The speech bubble and the beginners' guide's bubble built from their
// layouts: typing in, hiding on time, the chat sound against the silent
// note, empty texts, and the guide's glyphs for one and two players.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../ui/PanelTestSupport.h"
#include "TipsSpeechSupport.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Look.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/TextRead.h"
#include "frame/services/SFXManager.h"
#include "hud/InputActionIcon.h"
#include "hud/SpeechPanels.h"
#include "support/TestSupport.h"

namespace game {
namespace {

using panel_test::Usable;

// A null pointer counts as off. Only the object's own switch is read, so a hidden parent is not
// noticed.
bool On(const engine::GameObject* go) { return go && go->activeSelf(); }
template <class C>
bool On(const engine::Ref<C>& c) {
    // The null test comes first, so a layout reference that was never filled reads as off and
    // fails an expectation instead of crashing the run.
    return c && c->gameObject().activeSelf();
}
// For an equally good match a plain function wins over a template, so a reference to a GameObject
// comes here and not to the component form above.
bool On(const engine::Ref<engine::GameObject>& go) { return On(go.get()); }

// The base class is built first, so the world already exists when the constructor body sets the
// paths and fetches the sound manager.
struct SpeechTest : testing_support::WorldTest {
    SpeechTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        sfx = SFXManager::SharedInstance();
    }
    // Gives null when no template has this path, so each test asserts the pointer before using it.
    // The instance is not handed over to the test, which never deletes it.
    template <class P>
    P* Make(const char* path) {
        const engine::Template* t = world.FindTemplate(path);
        if (!t) return nullptr;
        engine::GameObject* go = world.Instantiate(*t);
        go->SetActive(false);  // hidden until asked for, as the window manager keeps it
        return go->GetComponent<P>();
    }
    // Tests compare this index before and after a call: a change means a sound was started, and
    // the number itself has no meaning for them. Without a manager both readings are -1, which
    // looks like silence.
    int Sounds() const { return sfx ? sfx->channel2dList().index() : -1; }
    // Runs frames of 0.05 s, 20 to the second: 0.55 s gives 11 frames. The added half rounds to
    // the nearest frame, so a product just below a whole number does not lose one.
    void Seconds(float s) { Frames(int(s * 20 + 0.5f), 0.05); }

    SFXManager* sfx = nullptr;
    // Passed to the bubbles by address, and Target() is compared with that same address.
    Usable speaker;
};

// --- the speech bubble -----------------------------------------------------------------------

TEST_F(SpeechTest, AChatBubbleTypesInSpeaksAndHidesThreeSecondsAfter) {
    auto* bubble = Make<PanelBubbleMessage>("UI/PanelBubble");
    ASSERT_TRUE(bubble && bubble->msg && bubble->panel && sfx);
    const struct {
        bool isChat;
        bool sound;
    } cases[] = {{true, true}, {false, false}};
    // Both rounds use the same bubble, so the note round also proves that the chat background is
    // switched off again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isChat ? "chat" : "note");
        // A failed EXPECT does not end the loop, so a bubble still open from the chat round must
        // not carry over into the note round.
        bubble->gameObject().SetActive(false);
        const int before = Sounds();
        TextRead line("Fresh fruit, fair prices!");
        bubble->ShowPanel(&line, &speaker, {4, 1, 0}, c.isChat);
        EXPECT_EQ(Sounds() != before, c.sound) << "\"Chat\" for a chat only";
        EXPECT_EQ(On(bubble->bgChat), c.isChat);
        EXPECT_EQ(On(bubble->bgNote), !c.isChat);
        EXPECT_TRUE(On(&bubble->gameObject()));
        EXPECT_EQ(bubble->Target(), &speaker);
        EXPECT_EQ(bubble->transform().position(), (engine::Vector3{4, 1, 0}));
        EXPECT_FLOAT_EQ(bubble->panel->transform().localScale().x, 1.5f);
        // The clock of a round: 0.5 s is in the middle of the typing, 1.05 s is past its end, 3.85
        // s is still shown and 4.15 s is hidden. That fits about 1 s of typing plus the 3 s wait.
        Seconds(0.5f);
        const std::string half = bubble->msg->text();
        EXPECT_FALSE(half.empty());
        EXPECT_LT(half.size(), line.text.size()) << "still typing";
        Seconds(0.55f);
        EXPECT_EQ(bubble->msg->text(), line.text);
        Seconds(2.8f);
        EXPECT_TRUE(On(&bubble->gameObject()));
        Seconds(0.3f);
        EXPECT_FALSE(On(&bubble->gameObject())) << "3 s after the typing ended";
    }
}

TEST_F(SpeechTest, AnEmptyTextNeverShowsAndANewShowRestartsTheTyping) {
    auto* bubble = Make<PanelBubbleMessage>("UI/PanelBubble");
    ASSERT_TRUE(bubble);
    const int before = Sounds();
    TextRead empty("");
    // An empty text and a null one are both refused, and the frames run afterwards would reveal a
    // show that came late.
    bubble->ShowPanel(&empty, &speaker, {}, true);
    bubble->ShowPanel(nullptr, &speaker, {}, true);
    Seconds(0.2f);
    EXPECT_FALSE(On(&bubble->gameObject()));
    EXPECT_EQ(Sounds(), before);

    TextRead first("The first line, long enough to type for a while");
    TextRead second("Then another");
    bubble->ShowPanel(&first, &speaker, {}, true);
    Seconds(0.9f);
    bubble->ShowPanel(&second, &speaker, {}, true);
    // Read before any frame has run, so the show itself must clear the text the first line had
    // typed so far.
    EXPECT_EQ(bubble->msg->text(), "") << "from an empty text";
    Seconds(0.3f);
    // Typing left running from the first line would write its text over the second one here.
    EXPECT_EQ(bubble->msg->text().find("The first"), std::string::npos);
    Seconds(0.8f);
    // 1.1 s after the second show its typing is complete, counted from that show and not from the
    // first.
    EXPECT_EQ(bubble->msg->text(), second.text);
    EXPECT_TRUE(bubble->isChatOver);
}

TEST_F(SpeechTest, AChatAndANoteBubbleAreDrawnAboveTheirSpeakers) {
    auto target = engine::RenderTarget::OpenOffscreen({640, 360});
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    // Size 5: 36 pixels per world unit, world (0, 0) at pixel (320, 180).
    world.CreateGameObject("Camera")->AddComponent<engine::Camera>()->backgroundColor = engine::Color{0.1f, 0.3f, 0.15f, 1};
    // One block per speaker, at pixel columns 320 - 4 * 36 = 176 and 320 + 4 * 36 = 464, far
    // enough apart for the two bubbles not to overlap.
    for (float x : {-4.0f, 4.0f}) {
        engine::GameObject* pad = world.CreateGameObject("Speaker");
        pad->transform().SetPosition({x, 0, 0});
        pad->AddComponent<engine::LookRenderer>()->SetLook("ui/toolkit/block");
    }
    auto* chat = Make<PanelBubbleMessage>("UI/PanelBubble");
    auto* note = Make<PanelBubbleMessage>("UI/PanelBubble");
    ASSERT_TRUE(chat && note);
    TextRead line("Welcome!");
    Usable other;
    chat->ShowPanel(&line, &speaker, {-4, 0.6f, 0}, true);
    note->ShowPanel(&line, &other, {4, 0.6f, 0}, false);
    // Late enough for the whole line to be typed and well before the bubbles hide, so the picture
    // has the full text.
    Seconds(1.1f);
    target->Draw(world);
    // The picture is for looking at by eye; the checks below read the pixels of the target itself.
    target->SavePNG((std::filesystem::path(BINARY_DIR) / "speech_bubbles.png").string());
    auto count = [&](engine::Rect box, auto test) { return tips_test::CountPixels(*target, box, test); };
    // The body is 200 by 56 canvas units at 0.015 world units each, 12 units
    // above the point: about 108 by 30 pixels, its bottom 28 pixels above the
    // speaker's middle.
    auto body = [](float worldX) { return engine::Rect{320 + worldX * 36 - 50, 180 - 28 - 28, 100, 26}; };
    // Light needs blue above 0.85 and parchment blue below 0.75, so no pixel can count as both and
    // each zero below is a real test of the other background.
    auto light = [](engine::Color c) { return c.r > 0.95f && c.g > 0.93f && c.b > 0.85f; };
    auto parchment = [](engine::Color c) { return c.r > 0.85f && c.g > 0.8f && c.b < 0.75f && c.b > 0.6f; };
    // The camera's dark green passes this test too, so ink may only be counted in a box that lies
    // wholly inside a bubble's body.
    auto ink = [](engine::Color c) { return c.r < 0.4f && c.g < 0.4f && c.b < 0.4f; };
    // The box has 100 * 26 = 2600 pixels, so under half of them must match, which leaves room for
    // the letters.
    EXPECT_GT(count(body(-4), light), 1200) << "the chat background";
    EXPECT_EQ(count(body(-4), parchment), 0);
    EXPECT_GT(count(body(4), parchment), 1200) << "the note background";
    EXPECT_EQ(count(body(4), light), 0);
    // The line in the middle of the body, clear of its rim.
    auto middle = [](float worldX) { return engine::Rect{320 + worldX * 36 - 30, 130, 60, 14}; };
    EXPECT_GT(count(middle(-4), ink), 20) << "the typed line";
    EXPECT_GT(count(middle(4), ink), 20);
}

// --- the beginners' guide -------------------------------------------------------------------------

IconInfo Glyph(std::string hardware, std::string button, std::shared_ptr<const engine::Look> sprite) {
    return IconInfo(std::move(hardware), sprite || !button.empty() ? 0 : -1, std::move(button), std::move(sprite));
}

TEST_F(SpeechTest, TheGuideShowsOneGlyphOfItsKind) {
    auto* guide = Make<PanelChatByBeginnersGuide>("UI/PanelChatByBeginnersGuide");
    ASSERT_TRUE(guide && guide->msg && guide->keyboardTexts[0]);
    EXPECT_FLOAT_EQ(guide->transform().localScale().x, 0.015f) << "scaled by 1.5 when made";
    // The same picture serves the mouse, controller and switch cases, so the kind of glyph must
    // follow from the hardware name and the flag, not from the picture.
    auto pad = world.Singleton<engine::LookLibrary>().Find("Textures/InputIcon/Xbox/A");
    ASSERT_TRUE(pad);
    IconInfo switchJoy = Glyph("Xbox", "Left Stick", pad);
    // The hardware is still "Xbox", so the flag has to win over it: the plain controller image
    // stays off in that case.
    switchJoy.IsSwitchJoyAndAttack = true;
    const struct {
        const char* name;
        IconInfo glyph;
        bool key, mouse, joypad, switchjoy;
    } cases[] = {
        {"a key without a picture shows its cap", Glyph("Keyboard", "E", nullptr), true, false, false, false},
        {"a mouse picture", Glyph("Mouse", "Left Button", pad), false, true, false, false},
        {"a controller picture", Glyph("Xbox", "A", pad), false, false, true, false},
        {"switch joystick and attack: that glyph alone", switchJoy, false, false, false, true},
        {"nothing at all", Glyph("", "", nullptr), false, false, false, false},
    };
    // One guide runs through all the cases, so each show must also switch off the glyph of the
    // case before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        guide->ShowPanel("fx_crit", c.glyph, nullptr, true);
        EXPECT_TRUE(On(guide->onePlayer));
        EXPECT_FALSE(On(guide->twoPlayer));
        EXPECT_EQ(On(guide->keyboardObjects[0]), c.key);
        EXPECT_EQ(On(guide->mouseImages[0]), c.mouse);
        EXPECT_EQ(On(guide->joypadImages[0]), c.joypad);
        EXPECT_EQ(On(guide->switchjoyObjects[0]), c.switchjoy);
    }
    // The last case showed no glyph, yet the key's text and the controller's picture are still
    // set: hiding a glyph does not clear it.
    EXPECT_EQ(guide->keyboardTexts[0]->text(), "E");
    EXPECT_EQ(guide->joypadImages[0]->look(), pad.get());

    // Two players: each glyph in its own place of the two-player row.
    guide->ShowPanel("fx_crit", Glyph("Keyboard", "F", nullptr), &cases[2].glyph, true);
    // Slot 0 belongs to the single-player row. In the two-player row the first glyph uses slot 1
    // and the second slot 2.
    EXPECT_FALSE(On(guide->onePlayer));
    EXPECT_TRUE(On(guide->twoPlayer));
    EXPECT_TRUE(On(guide->keyboardObjects[1]));
    EXPECT_EQ(guide->keyboardTexts[1]->text(), "F");
    EXPECT_TRUE(On(guide->joypadImages[2]));
    EXPECT_FALSE(On(guide->keyboardObjects[2]));
}

TEST_F(SpeechTest, AGuideLineHidesSixSecondsAfterItsTypingOnlyWhenAsked) {
    auto* guide = Make<PanelChatByBeginnersGuide>("UI/PanelChatByBeginnersGuide");
    ASSERT_TRUE(guide && guide->msg2);
    int ended = 0;
    const int before = Sounds();
    // The form without a glyph writes to the second chat block and msg2; the forms with glyphs use
    // the first block and msg.
    guide->ShowPanel("fx_crit", true, [&] { ++ended; });
    EXPECT_NE(Sounds(), before) << "\"Chat\"";
    EXPECT_FALSE(On(guide->chats[0]));
    EXPECT_TRUE(On(guide->chats[1]));
    // Past the end of the typing, when the callback must have run exactly once.
    Seconds(1.05f);
    EXPECT_EQ(guide->msg2->text(), "CRIT!");
    EXPECT_EQ(ended, 1);
    // Now 6.85 s after the show, and 7.15 s after the next step: about 1 s of typing plus 6 s lies
    // between them.
    Seconds(5.8f);
    EXPECT_TRUE(On(&guide->gameObject()));
    Seconds(0.3f);
    EXPECT_FALSE(On(&guide->gameObject())) << "6 s after the typing ended";

    guide->ShowPanel("fx_crit", Glyph("Keyboard", "E", nullptr), nullptr, false);
    EXPECT_TRUE(On(guide->chats[0]));
    // Well past the 7 s at which the earlier line was gone, so only the false flag can keep this
    // one open.
    Seconds(12);
    EXPECT_TRUE(On(&guide->gameObject())) << "stays until the next line";
    EXPECT_EQ(guide->msg->text(), "CRIT!");

    // The guide is still open from the line before, and asking for hiding with an empty term must
    // not close it.
    guide->ShowPanel("", true);
    EXPECT_TRUE(On(&guide->gameObject())) << "an empty term changes nothing but the frames";
}

}  // namespace
}  // namespace game
