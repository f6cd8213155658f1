// The character select window from its layout, with the real player
// templates behind its cards: where the highlights start, how they move and
// never meet, picking, cancelling, buying a character, the two-player and
// the networked layouts, and the keyboard, controller and mouse paths.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/DataManager.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/effects/Followers.h"
#include "frame/ports/ILANGameNetworkReceiver.h"
#include "frame/ports/IPlayerObject.h"
#include "ui/HBButton.h"
#include "ui/UIPlayerSelect.h"
#include "ui/UIPlayerSelectItem.h"
#include "ui/UITestSupport.h"

namespace game::ui_test {
namespace {

namespace Pad = engine::JoystickElement;
using C = Character;
// Stands for "no character" wherever a pick is expected: in chosenCharacters before a player has
// picked, and as the select value of a command or status without a pick.
constexpr C kNone = Character::unknown;

// The lobby's receiver: the statuses as the test sets them, and every
// command the window sends.
class FakeReceiver : public engine::Component, public ILANGameNetworkReceiver {
public:
    // One recorded call, kept whole so that a test can compare the sender, the highlight and the
    // pick in a single EXPECT_EQ through the defaulted operator==.
    struct Command {
        bool isServer;
        C highlight, select;
        bool operator==(const Command&) const = default;
    };
    // Ordered by peer: Networked() puts the host's status at 0 and the guest's at 1, whichever
    // side the test plays. Tests index it with `server ? 0 : 1` to reach the local player's entry.
    std::vector<PlayerStatus> statuses;
    std::vector<Command> commands;
    const std::vector<PlayerStatus>& playerStatuses() const override { return statuses; }
    // Records the request and leaves statuses alone, so a command has no effect until the test
    // plays the host's part and calls Set() with the new list.
    void CmdSelectCharacter(bool isServer, C highlight, C select) override {
        commands.push_back({isServer, highlight, select});
    }
    // The new list is stored before the event is raised, since a listener that reads
    // playerStatuses() from its handler has to find the new state. The parameter is taken by
    // value, so a test can keep editing its own copy between calls.
    void Set(std::vector<PlayerStatus> s) {
        statuses = std::move(s);
        OnPlayerChange.Raise();
    }
};

PlayerStatus Status(C highlight, C select) { return {true, engine::CurrentPlatform(), highlight, select}; }

// The common fixture. GoogleTest builds a new one for every test, so the recorded events, the
// session and the window pointer start over each time. PopupSeam is listed first and is therefore
// constructed before UIWorldTest.
struct PlayerSelectTest : PopupSeam, UIWorldTest {
    PlayerSelectTest() {
        data = GameManager::GetManager<DataManager>();
        window = Keyed("UIPlayerSelect")->GetComponent<UIPlayerSelect>();
        // The two subscriptions feed finished and cancelled, which is how tests observe the
        // outcome of a selection without asking the window itself.
        onFinish = EventDispatcher::Instance().AddListener(this, &PlayerSelectTest::Finished);
        onCancel = EventDispatcher::Instance().AddListener(this, &PlayerSelectTest::Cancelled);
        input->GetPlayer(0)->AddController(*pad0, true);
        input->GetPlayer(1)->AddController(*pad1, true);
        pad1->SetDeadZone(0);
        // The hub's local host: a single-player session.
        session = world.CreateGameObject("Session")->AddComponent<FakeSession>();
        ServiceSlot<INetworkManager>::Set(session);
    }
    // Appends rather than overwrites, so a selection that ended twice would show up as a second
    // entry and fail the size checks.
    void Finished(const PlayerSelectionFinishEvent& e) { finished.push_back(e.chosenCharacters); }
    void Cancelled(const PlayerSelectionCancelEvent&) { ++cancelled; }
    // An unchecked downcast: it holds as long as the ui object of this fixture really is a
    // PopupProbe. The probe's asked list keeps the popups that were requested, with their
    // callbacks.
    PopupProbe& popup() { return static_cast<PopupProbe&>(*ui); }

    // Shows the window for `team` players on the device and lets its show
    // clip hand it the input.
    void Open(int team) {
        // The team size is set before the window opens because the number of highlights and the
        // choice of layout follow from it at showing time. Changing it means closing the window
        // and calling Open(int) again.
        logic->localTeamSize = team;
        ui->OpenUIWindow("UIPlayerSelect");
        Seconds(0.5);
        // A fatal assertion in a helper returns from the helper alone. If the window were not
        // running yet, the calling test would be marked as failed but would still go on to its
        // next line.
        ASSERT_TRUE(window->isRunning);
    }
    // A game of two peers, this one the host or the guest; every character unlocked.
    void Networked(bool server) {
        // Covers the ten characters that have cards, so that locks and prices play no part in the
        // networked tests.
        for (int c = 0; c < 10; ++c) data->SetCharacterUnlock(C(c));
        session->server = server;
        session->single = false;
        ServiceSlot<INetworkManager>::Set(session);
        receiver = world.CreateGameObject("Receiver")->AddComponent<FakeReceiver>();
        // Alpha is the host's character and Ponpon the guest's, on cards 0 and 1. Both start
        // highlighted and unpicked.
        receiver->statuses = {Status(C::player_alpha, kNone), Status(C::player_ponpon, kNone)};
        ServiceSlot<ILANGameNetworkReceiver>::Set(receiver);
    }
    // Turns the player's highlighted character back into a card position, so tests can speak of
    // cards 0 to 9. The player index counts as the window does, with the local player at 0 in a
    // networked game.
    int HighlightIndex(int player) const {
        return window->GetIndexByCharacter(window->highlightCharacters[size_t(player)]);
    }
    C CardCharacter(int index) const { return window->pickList[size_t(index)]->character; }
    UIPlayerSelectItem& Card(int index) const { return *window->pickList[size_t(index)]; }
    // A card carries one outline per player colour. Slot 0 is the first colour and slot 1 the
    // second; in a networked game the slot follows the status order, not who is local.
    bool Outline(int card, int slot) const { return Card(card).outlines[size_t(slot)]->activeSelf(); }
    // Overloads Open(int): without an argument it asks whether the window is showing. The object
    // stays active while the hide clip plays, so this can still be true after isRunning has
    // dropped.
    bool Open() const { return window->gameObject().activeSelf(); }
    void Lock(C c) { data->config->Player[size_t(int(c))].UnlockPrice = 30; }

    DataManager* data = nullptr;
    UIPlayerSelect* window = nullptr;
    FakeSession* session = nullptr;
    FakeReceiver* receiver = nullptr;
    // One entry per finish event, each holding the chosen characters in player order.
    std::vector<std::vector<C>> finished;
    int cancelled = 0;
    // Declared after finished and cancelled, and so destroyed before them, as members go in
    // reverse order of declaration.
    EventDispatcher::Subscription onFinish, onCancel;
};

// Checks the assumption the other tests build on: card i shows the character whose enum value is
// i, so card numbers and characters can be used side by side.
TEST_F(PlayerSelectTest, EveryCardHasItsPlayerRowAndItsPlayerBehindIt) {
    // Fatal on purpose: the loop and the fixture's helpers index pickList without a bounds check.
    ASSERT_EQ(window->pickList.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        // The card's creature and looks are read below without the window having been opened, so
        // the card is prepared by hand first.
        Card(i).Prepare();
        EXPECT_EQ(CardCharacter(i), C(i));
        EXPECT_TRUE(data->GetPlayerDefineByCharacter(CardCharacter(i))) << "card " << i << " has its Player row";
        ASSERT_TRUE(Card(i).Creature()) << "card " << i;
        EXPECT_EQ(Card(i).Creature()->Key(), EnumToString(C(i)));
        EXPECT_FALSE(Card(i).npc->activeInHierarchy()) << "the display copy never wakes";
        EXPECT_FALSE(Card(i).WeaponLook().empty()) << "card " << i;
        EXPECT_FALSE(Card(i).GadgetLook().empty()) << "card " << i;
    }
    EXPECT_EQ(Card(0).WeaponLook(), "weapon/pistol");
}

// A first selection starts on the first card (the second player on the
// next); later ones on the character played last on this device, kept
// across showings, with the second player on the next free card.
TEST_F(PlayerSelectTest, LocalHighlightsStartOnTheCharacterPlayedLastElseTheFirstCard) {
    Open(1);
    EXPECT_EQ(window->highlightCharacters, std::vector<C>{CardCharacter(0)});
    EXPECT_TRUE(Outline(0, 0));
    EXPECT_EQ(window->chosenCharacters, std::vector<C>{kNone});
    // Closing the object directly is neither a finish nor a cancel. No character counts as played,
    // which is why the next showing starts on card 0 again.
    window->gameObject().SetActive(false);
    Open(2);
    EXPECT_EQ(window->highlightCharacters, (std::vector<C>{CardCharacter(0), CardCharacter(1)}));
    EXPECT_TRUE(Outline(0, 0));
    EXPECT_TRUE(Outline(1, 1));
    window->gameObject().SetActive(false);

    // Ponpon (card 1) is played, then the selection opens again.
    Open(1);
    // Highlight, pick and end are called in the order a player would go through them. The finished
    // selection is what makes card 1 the last played character for the showings below.
    window->CertainHighlightCharacter(0, CardCharacter(1), false);
    window->TryPickCharacter(0, CardCharacter(1));
    window->EndSelection(0);
    Frames(1);
    ASSERT_EQ(finished.size(), 1u);
    struct Case {
        int team;
        std::vector<C> start;
    };
    // With card 1 played last, one player starts on card 1. With two, player 0 takes card 1 and
    // player 1 the next free one, card 2. Neither showing is finished, so the stored character
    // stays the same for both cases.
    for (const Case& c : {Case{1, {CardCharacter(1)}}, Case{2, {CardCharacter(1), CardCharacter(2)}}}) {
        Open(c.team);
        EXPECT_EQ(window->highlightCharacters, c.start) << c.team << " player(s)";
        window->gameObject().SetActive(false);
    }
    // A stored value that no card has starts on the first card again.
    HalbrookPlayerPrefs::SetInt(UIPlayerSelect::kLastCharacterKey, 42);
    Open(1);
    EXPECT_EQ(window->highlightCharacters, std::vector<C>{CardCharacter(0)});
}

TEST_F(PlayerSelectTest, NetworkedHighlightsStartWhereTheStatusesPutThem) {
    // On a guest the local player is player 0 and status 1, drawn in the
    // second colour; the host's player is player 1 there.
    for (bool server : {true, false}) {
        SCOPED_TRACE(server ? "host" : "guest");
        Networked(server);
        Open(1);
        const C mine = server ? C::player_alpha : C::player_ponpon;
        const C theirs = server ? C::player_ponpon : C::player_alpha;
        // Local player first. The host sees {alpha, ponpon} and the guest {ponpon, alpha}, while
        // the outlines below are the same on both sides because they follow the status order.
        EXPECT_EQ(window->highlightCharacters, (std::vector<C>{mine, theirs}));
        EXPECT_TRUE(Outline(0, 0));
        EXPECT_TRUE(Outline(1, 1));
        // Merely opening the window must not send a request to the host.
        EXPECT_TRUE(receiver->commands.empty());
        window->gameObject().SetActive(false);
        // The next pass creates its own receiver, so this one is destroyed once the window is
        // closed, and a frame is run before the new one is set up.
        world.Destroy(&receiver->gameObject());
        Frames(1);
    }
}

// The cards stand in rows 0-3, 4-6 and 7-9. Steps past the bottom or top wrap around: 7 down gives
// 0 and 0 up gives 7. Rows of different length share no exact columns, so steps need not reverse
// each other: 1 down lands on 4, but 5 up lands on 2.
TEST_F(PlayerSelectTest, VerticalStepsFollowTheRowsOfFourAndThree) {
    Open(1);
    struct Case {
        int from;
        bool down;
        int to;
    };
    for (Case c : {Case{0, true, 4}, Case{7, true, 0}, Case{3, false, 9}, Case{0, false, 7}, Case{1, true, 4},
                   Case{5, false, 2}, Case{9, true, 2}}) {
        SCOPED_TRACE(testing::Message() << c.from << (c.down ? " down" : " up"));
        // Each case is placed afresh, so a wrong landing in one case does not carry over into the
        // next.
        window->CertainHighlightCharacter(0, CardCharacter(c.from), false);
        window->TryHighlightCharacterVer(0, c.down);
        EXPECT_EQ(HighlightIndex(0), c.to);
    }
}

TEST_F(PlayerSelectTest, TwoPlayersNeverShareACharacter) {
    Open(2);
    // Horizontal: player 0 on card 1 jumps over player 1's card 2.
    window->CertainHighlightCharacter(1, CardCharacter(2), false);
    window->CertainHighlightCharacter(0, CardCharacter(1), false);
    // A step right from 1 would reach 2, which player 1 holds, so the search goes on to 3. The
    // outline on card 1 has to go out with the move.
    window->TryHighlightCharacterHor(0, true);
    EXPECT_EQ(HighlightIndex(0), 3);
    EXPECT_FALSE(Outline(1, 0));
    // And back over it, wrapping nothing.
    window->TryHighlightCharacterHor(0, false);
    EXPECT_EQ(HighlightIndex(0), 1);
    // Vertical onto the other's card: the highlight stays.
    window->CertainHighlightCharacter(1, CardCharacter(4), false);
    // Down from card 1 leads to card 4, now held by player 1. Unlike a horizontal step, a vertical
    // one does not look for another free card.
    window->TryHighlightCharacterVer(0, true);
    EXPECT_EQ(HighlightIndex(0), 1);
    EXPECT_FALSE(window->TryHighlightCharacter(0, CardCharacter(4)));
    // A pick: the other player cannot pick the same character.
    window->CertainHighlightCharacter(1, CardCharacter(2), false);
    window->TryPickCharacter(0, CardCharacter(1));
    // Called directly, without player 1's highlight being on the card, so it is the pick itself
    // that has to refuse a character already chosen.
    window->TryPickCharacter(1, CardCharacter(1));
    EXPECT_EQ(window->chosenCharacters, (std::vector<C>{CardCharacter(1), kNone}));
    EXPECT_TRUE(Card(1).ready->activeSelf());
}

TEST_F(PlayerSelectTest, CancelClearsAPickElseLeavesTheWindow) {
    Open(1);
    Tap(*pad0, Pad::A);
    EXPECT_EQ(window->chosenCharacters, std::vector<C>{CardCharacter(0)});
    // Index 2 is the panel of the layout with one local player, which the networked layout shares.
    // The two-player layout shows player 0 in panel 0. The same numbering holds for prompts, hps,
    // nameTerms and the other per-panel lists.
    EXPECT_TRUE(window->selectionAnimators[2]->GetBool("Select"));
    Tap(*pad0, Pad::B);
    EXPECT_EQ(window->chosenCharacters, std::vector<C>{kNone});
    EXPECT_FALSE(window->selectionAnimators[2]->GetBool("Select"));
    EXPECT_FALSE(Card(0).ready->activeSelf());
    EXPECT_TRUE(Open());
    EXPECT_EQ(cancelled, 0);

    // With the pick already cleared, the same button now leaves. isRunning drops at once so no
    // more input is taken, while the object stays active until its hide clip is over.
    Tap(*pad0, Pad::B);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(window->isRunning);
    Seconds(0.5);  // the hide clip has played
    EXPECT_FALSE(Open());
    EXPECT_TRUE(finished.empty());
}

TEST_F(PlayerSelectTest, NetworkedInputOnlyAsksTheHost) {
    for (bool server : {true, false}) {
        SCOPED_TRACE(server ? "host" : "guest");
        Networked(server);
        Open(1);
        const C mine = window->highlightCharacters[0];
        // Cancel without a pick does nothing at all.
        Tap(*pad0, Pad::B);
        EXPECT_TRUE(Open());
        EXPECT_EQ(cancelled, 0);
        EXPECT_TRUE(receiver->commands.empty());
        // A step asks for the highlight, keeping the pick; nothing moves here yet.
        Push(*pad0, Pad::LeftStickX, 1);
        ASSERT_EQ(receiver->commands.size(), 1u);
        // Both sides ask for card 2. The host steps from card 0 and jumps the guest's card 1; the
        // guest steps from card 1 straight to 2.
        EXPECT_EQ(receiver->commands[0], (FakeReceiver::Command{server, CardCharacter(2), kNone}));
        EXPECT_EQ(window->highlightCharacters[0], mine);
        // The host applies it; the window rebuilds from the list.
        auto statuses = receiver->statuses;
        statuses[server ? 0 : 1].highlightCharacter = CardCharacter(2);
        receiver->Set(statuses);
        EXPECT_EQ(HighlightIndex(0), 2);
        // Submit asks for the pick.
        Tap(*pad0, Pad::A);
        ASSERT_EQ(receiver->commands.size(), 2u);
        EXPECT_EQ(receiver->commands[1], (FakeReceiver::Command{server, CardCharacter(2), CardCharacter(2)}));
        statuses[server ? 0 : 1].selectCharacter = CardCharacter(2);
        // The other peer picks the character it started on: Alpha if the local player began on
        // Ponpon, Ponpon otherwise. Now both entries hold a pick.
        statuses[server ? 1 : 0].selectCharacter = C::player_ponpon == mine ? C::player_alpha : C::player_ponpon;
        receiver->Set(statuses);
        EXPECT_TRUE(Card(2).ready->activeSelf());
        // The selectors are numbered by status, so the guest's own marker is number 1 although the
        // guest is player 0 in highlightCharacters.
        EXPECT_FALSE(window->selectors[size_t(server ? 0 : 1)]->gameObject().activeSelf());
        // Both picked: submit still ends nothing; the lobby does.
        Tap(*pad0, Pad::A);
        EXPECT_TRUE(Open());
        EXPECT_TRUE(finished.empty());
        // Cancel with a pick asks to drop it; once dropped the marker is back.
        Tap(*pad0, Pad::B);
        // Three commands in total also proves that the submit made with both players picked sent
        // none of its own; the third one comes from the cancel.
        ASSERT_EQ(receiver->commands.size(), 3u);
        EXPECT_EQ(receiver->commands[2], (FakeReceiver::Command{server, CardCharacter(2), kNone}));
        statuses[server ? 0 : 1].selectCharacter = kNone;
        receiver->Set(statuses);
        EXPECT_FALSE(Card(2).ready->activeSelf());
        EXPECT_TRUE(window->selectors[size_t(server ? 0 : 1)]->gameObject().activeSelf());
        EXPECT_FALSE(window->selectionAnimators[2]->GetBool("Select"));

        window->gameObject().SetActive(false);
        receiver->Set(statuses);  // no longer heard
        world.Destroy(&receiver->gameObject());
        Frames(1);
    }
}

TEST_F(PlayerSelectTest, QuickStepsOfOnePlayerAreThrottledAloneOnGameTime) {
    Open(2);
    pad0->SetAxis(Pad::LeftStickX, 1);
    Frames(1);
    // Letting the stick return to the centre makes the next deflection a new push, so it is the
    // wait that holds it back and not a stick that was simply kept over.
    pad0->SetAxis(Pad::LeftStickX, 0);
    Frames(3);
    pad1->SetAxis(Pad::LeftStickX, 1);  // player 1 steps within player 0's wait
    pad0->SetAxis(Pad::LeftStickX, 1);
    Frames(1);
    pad0->SetAxis(Pad::LeftStickX, 0);
    pad1->SetAxis(Pad::LeftStickX, 0);
    Frames(1);
    // Player 0 goes from 0 over the held card 1 to 2. The second push falls four frames after the
    // first and is dropped; had it counted, the highlight would have moved on from 2.
    EXPECT_EQ(HighlightIndex(0), 2) << "one step (over player 1's card): the second came 0.07 s after the first";
    EXPECT_EQ(HighlightIndex(1), 3) << "player 1's own step was not held back (jumping player 0's card)";
    // Stopped game time holds the clock.
    engine::Time::SetTimeScale(0);
    Seconds(0.5);
    Push(*pad0, Pad::LeftStickX, 1);
    EXPECT_EQ(HighlightIndex(0), 2);
    // The time scale is global and outlives the fixture, so it is put back for the tests that
    // follow. The EXPECT before it does not return early, so this line is reached even when the
    // check fails.
    engine::Time::SetTimeScale(1);
}

TEST_F(PlayerSelectTest, BuyingACharacterHighlightsItUnpickedAndBrightensItAtOnce) {
    // The sums below rest on this price: 100 cores less 30 leaves 70. The assertion stops the test
    // here if the data changes.
    ASSERT_EQ(data->GetPlayerDefineByCharacter(C::player_emy)->UnlockPrice, 30);
    data->SetCore(100);
    Open(1);
    const int emy = window->GetIndexByCharacter(C::player_emy);
    ASSERT_FALSE(data->IsCharacterUnlock(C::player_emy));
    // A locked character is drawn nearly black on its card.
    EXPECT_EQ(Card(emy).spines[0]->color(), (engine::Color{0.1f, 0.1f, 0.1f, 1}));
    window->CertainHighlightCharacter(0, C::player_emy, false);
    EXPECT_TRUE(window->prompts[2]->gameObject().activeSelf());
    EXPECT_EQ(window->prompts[2]->priceText->text(), "30");
    // The heading stays, moved aside for the counter beside it.
    const auto* title = window->titleObj->GetComponent<engine::RectTransform>();
    // Read before any frame has run since the highlight moved, so it is the resting position from
    // which the shift is measured.
    const float home = title->anchoredPosition().x;
    Seconds(0.2);
    EXPECT_EQ(window->titleObj->transform().localScale().x, 1.f);
    EXPECT_NEAR(title->anchoredPosition().x, home + window->titleShiftX, 0.5f) << "the title makes room for the counter";

    // Submitting on a locked character the player can afford opens a question instead of picking.
    Tap(*pad0, Pad::A);
    ASSERT_EQ(popup().asked.size(), 1u);
    EXPECT_EQ(popup().asked[0].mainTerm, "menu_label_confirmUnlockCharacter");
    EXPECT_EQ(popup().asked[0].highlightIndex, 0);
    EXPECT_EQ(data->Core(), 100) << "nothing paid before yes";
    // Runs the popup's yes callback directly. The checks after it run no frame in between, so the
    // payment, the unlock and the new colours all have to happen inside the callback.
    popup().asked[0].yes();
    EXPECT_EQ(data->Core(), 70);
    EXPECT_TRUE(data->IsCharacterUnlock(C::player_emy));
    EXPECT_EQ(window->highlightCharacters[0], C::player_emy);
    EXPECT_EQ(window->chosenCharacters[0], kNone) << "bought, not picked";
    EXPECT_EQ(Card(emy).spines[0]->color(), engine::Color::white());
    // Every list in poses is indexed by card, so the bought character has to brighten in each of
    // them and not just on its card.
    for (const auto& list : window->poses) EXPECT_EQ(list[size_t(emy)]->color(), engine::Color::white());
    EXPECT_FALSE(window->prompts[2]->gameObject().activeSelf());
}

TEST_F(PlayerSelectTest, PricesBeyondTheCoresAndWinConditionsBuyNothing) {
    // Less than Emy's price of 30, so she is refused for want of cores. Mirai and Lily are tied to
    // a star condition and are refused without a price.
    data->SetCore(10);
    Open(1);
    for (C c : {C::player_emy, C::player_mirai, C::player_lily}) {
        window->CertainHighlightCharacter(0, c, false);
        window->TryPickCharacter(0, c);
    }
    EXPECT_TRUE(popup().asked.empty());
    EXPECT_EQ(data->Core(), 10);
    EXPECT_EQ(window->chosenCharacters[0], kNone);
    // Too few cores for Emy: the prompt says so beside her price, until the
    // highlight moves on.
    window->CertainHighlightCharacter(0, C::player_emy, false);
    const UIPlayerSelectPrompt& emy = *window->prompts[2];
    // The refused purchase in the loop above left no trace, because the highlight has since moved
    // to Mirai and Lily and come back.
    EXPECT_FALSE(emy.IsNotEnoughShown());
    window->TryPickCharacter(0, C::player_emy);
    EXPECT_TRUE(emy.IsNotEnoughShown());
    EXPECT_EQ(emy.condition->GetComponent<engine::LocalizedText>()->term(), "menu_label_notEnoughCore");
    EXPECT_TRUE(emy.priceObj->activeSelf());
    EXPECT_EQ(emy.priceText->text(), "30");
    // The prompt tells each condition.
    struct Case {
        C character;
        const char* term;
        bool price;
    };
    for (Case c : {Case{C::player_emy, "menu_label_unlockCondition_core", true},
                   Case{C::player_mirai, "menu_label_unlockCondition_threeStar", false},
                   Case{C::player_lily, "menu_label_unlockCondition_sixStar", false}}) {
        // The first case highlights Emy again while her prompt still shows the not-enough text, so
        // it also checks that highlighting the same character anew restores her ordinary
        // condition.
        window->CertainHighlightCharacter(0, c.character, false);
        const UIPlayerSelectPrompt& prompt = *window->prompts[2];
        EXPECT_EQ(prompt.condition->GetComponent<engine::LocalizedText>()->term(), c.term);
        EXPECT_EQ(prompt.priceObj->activeSelf(), c.price);
    }
}

TEST_F(PlayerSelectTest, LockedNamesHideOnlyInTheTwoPlayerLayout) {
    Open(2);
    window->CertainHighlightCharacter(0, C::player_emy, false);
    EXPECT_FALSE(window->nameTerms[0]->gameObject().activeSelf());
    EXPECT_FALSE(window->titleTerms[0]->gameObject().activeSelf());
    // The lock hides the name and title; the feature text stays readable.
    EXPECT_TRUE(window->featureTerms[0]->gameObject().activeSelf());
    EXPECT_TRUE(window->soloDisables[0]->activeSelf());
    window->CertainHighlightCharacter(0, C::player_alpha, false);
    EXPECT_TRUE(window->nameTerms[0]->gameObject().activeSelf());
    EXPECT_EQ(window->nameTerms[0]->GetComponent<engine::LocalizedText>()->term(), "player_alpha_name");
    window->gameObject().SetActive(false);

    Open(1);
    EXPECT_FALSE(window->soloDisables[0]->activeSelf());
    window->CertainHighlightCharacter(0, C::player_emy, false);
    EXPECT_TRUE(window->nameTerms[2]->gameObject().activeSelf());
    EXPECT_TRUE(window->titleTerms[2]->gameObject().activeSelf());
    EXPECT_EQ(window->titleTerms[2]->GetComponent<engine::LocalizedText>()->term(), "player_emy_title");
    EXPECT_EQ(window->nameTerms[2].get(), window->nameTerms[1].get()) << "panel 2 shows its texts in panel 1's place";
}

TEST_F(PlayerSelectTest, StatBarsFillByCharacter) {
    using F = std::pair<float, float>;
    // Pairs of health and skill fill by character value. Values that match no character, such as
    // 10, 99 and -1, get a quarter on both bars. Quarters are exact in binary floating point, so
    // comparing with == is sound here.
    const std::vector<std::pair<int, F>> table = {
        {0, {1.0f, 0.75f}}, {1, {0.5f, 0.5f}},  {2, {0.75f, 0.5f}}, {3, {0.75f, 1.0f}}, {4, {1.0f, 0.5f}},
        {5, {0.5f, 0.75f}}, {6, {0.75f, 0.5f}}, {7, {0.5f, 0.5f}},  {8, {0.75f, 0.5f}}, {9, {0.75f, 0.5f}},
        {99, {0.25f, 0.25f}}, {10, {0.25f, 0.25f}}, {-1, {0.25f, 0.25f}}};
    for (const auto& [c, fill] : table) EXPECT_EQ(UIPlayerSelect::StatFill(C(c)), fill) << c;
    Open(1);
    window->CertainHighlightCharacter(0, C::player_tokoroa, false);
    EXPECT_EQ(window->hps[2]->fillAmount(), 0.75f);
    EXPECT_EQ(window->sps[2]->fillAmount(), 1.0f);
    EXPECT_EQ(window->weapons[2]->transform().localRotation().eulerAngles().z, 270.f) << "the spear lies flat";
}

TEST_F(PlayerSelectTest, ACardWithoutItsPlayerRowIsLockedAndNotForSale) {
    auto& rows = data->config->Player;
    // Done before the window opens, so the whole showing has to cope with the missing row. The
    // card itself is still there.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const PlayerDefine& r) { return r.Character == C::player_emy; }),
               rows.end());
    // Far more than any price used in these tests, so a refusal cannot be put down to a lack of
    // cores.
    data->SetCore(1000);
    engine::LogCapture log;
    Open(1);
    window->CertainHighlightCharacter(0, C::player_emy, false);
    window->TryPickCharacter(0, C::player_emy);
    // Moving away and back makes the window look for the missing row again, which is what would
    // write a second log line if the message were not limited to one.
    window->CertainHighlightCharacter(0, C::player_alpha, false);
    window->CertainHighlightCharacter(0, C::player_emy, false);
    EXPECT_TRUE(popup().asked.empty());
    EXPECT_EQ(window->chosenCharacters[0], kNone);
    EXPECT_FALSE(window->prompts[2]->gameObject().activeSelf());
    EXPECT_EQ(log.Count("no Player row for character 2"), 1) << "logged once";
}

// --- input paths ---------------------------------------------------------------------

TEST_F(PlayerSelectTest, OnePlayerPicksAndFinishesWithTheKeyboard) {
    input->GetPlayer(0)->AddController(input->keyboard(), true);
    engine::Controller& keys = input->keyboard();
    Open(1);
    // Takes SDL key names such as "Right" or "Return". SDL answers a misspelt name with the
    // unknown scancode, so a typo here would show up as a key that does nothing.
    auto tap = [&](const char* key) { Tap(keys, SDL_GetScancodeFromName(key)); };
    EXPECT_EQ(HighlightIndex(0), 0);  // the first card
    tap("Right");
    EXPECT_EQ(HighlightIndex(0), 1);
    tap("Left");
    EXPECT_EQ(HighlightIndex(0), 0);
    tap("Return");
    EXPECT_EQ(window->chosenCharacters[0], CardCharacter(0));
    EXPECT_TRUE(window->comfirmButton->gameObject().activeSelf());
    // The first Return picks and brings up the confirm button; it takes a second one to end the
    // selection.
    EXPECT_TRUE(finished.empty());
    tap("Return");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], std::vector<C>{C::player_alpha});
    EXPECT_FALSE(Open());
}

TEST_F(PlayerSelectTest, TwoPlayersOnOneDevicePickDifferentCharactersAndFinish) {
    Open(2);
    // Player 1 starts on card 1, since player 0 holds card 0, and one step right leads to card 2.
    Push(*pad1, Pad::LeftStickX, 1);   // card 2
    Tap(*pad0, Pad::A);                // card 0
    Push(*pad1, Pad::LeftStickX, -1);  // card 1
    // Player 0 picked: his stick moves nothing now, and the same character
    // stays out of reach of the other.
    Push(*pad0, Pad::LeftStickX, 1);
    EXPECT_EQ(HighlightIndex(0), 0);
    Tap(*pad1, Pad::A);
    // The last missing pick does not end the selection by itself; a further submit does, here from
    // player 1.
    EXPECT_TRUE(finished.empty());
    Tap(*pad1, Pad::A);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], (std::vector<C>{C::player_alpha, C::player_ponpon}));
}

TEST_F(PlayerSelectTest, TheMouseHighlightsByHoverAndPicksByClick) {
    UsePointer();
    input->GetPlayer(0)->AddController(input->mouse(), true);
    Open(1);
    PointAt(Card(5).gameObject());
    EXPECT_EQ(HighlightIndex(0), 5);
    // Hovering moves the highlight and leaves the pick alone; picking takes the click.
    EXPECT_EQ(window->chosenCharacters[0], kNone);
    PointAt(Card(0).gameObject());
    Click();
    EXPECT_EQ(window->chosenCharacters[0], CardCharacter(0));
    // Two players on the device: the one holding the mouse.
    window->gameObject().SetActive(false);
    input->GetPlayer(1)->AddController(input->mouse(), true);
    Open(2);
    window->CertainHighlightCharacter(0, CardCharacter(3), false);  // card 0 free for the mouse
    PointAt(Card(0).gameObject());
    Click();
    // The hover and the click both went to player 1. Player 0 keeps card 3 and has no pick.
    EXPECT_EQ(window->highlightCharacters, (std::vector<C>{CardCharacter(3), CardCharacter(0)}));
    EXPECT_EQ(window->chosenCharacters, (std::vector<C>{kNone, CardCharacter(0)}));
}

}  // namespace
}  // namespace game::ui_test

namespace game::ui_test {
namespace {

// The two-player layout as drawn: each player's outline in his colour, and
// the first player's own bars in the left panel.
TEST_F(PlayerSelectTest, TwoPlayersSeeTheirOwnColoursAndPanels) {
    auto target = engine::RenderTarget::OpenOffscreen({1280, 720});
    // Where no offscreen target can be opened the test is skipped, not failed.
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    // The same size as the target, so the pixel positions below are screen positions at a scale of
    // 1.
    world.Singleton<engine::RenderSystem>().SetScreen({1280, 720}, 1);
    Open(2);
    window->CertainHighlightCharacter(1, CardCharacter(2), false);
    window->CertainHighlightCharacter(0, C::player_alpha, false);  // bars 1.0 and 0.75
    Frames(2);
    target->Draw(world);
    // Saved before the pixel checks, so the picture is there to look at when one of them fails.
    EXPECT_TRUE(target->SavePNG(std::string(BINARY_DIR) + "/player_select_two.png"));
    // Compares each channel within 0.06, about 15 steps out of 255, which leaves room for blending
    // and rounding. Alpha is not compared.
    auto near = [&](int x, int y, engine::Color want) {
        const engine::Color c = target->PixelAt(x, y);
        return std::abs(c.r - want.r) < 0.06f && std::abs(c.g - want.g) < 0.06f && std::abs(c.b - want.b) < 0.06f;
    };
    const engine::Color blue{0x3F / 255.f, 0xB6 / 255.f, 0xFF / 255.f, 1}, orange{1, 0x7A / 255.f, 0x3D / 255.f, 1};
    EXPECT_TRUE(near(394, 210, blue)) << "player 0's outline around card 0";
    EXPECT_TRUE(near(642, 210, orange)) << "player 1's outline around card 2";
    // The left panel's bars run from x 87 to 323: health full, skill three quarters.
    const engine::Color red{0xE8 / 255.f, 0x58 / 255.f, 0x4E / 255.f, 1}, back{0x0C / 255.f, 0x10 / 255.f, 0x18 / 255.f, 1};
    // Near the right end of the bar, so it is red only when the health bar is filled almost to
    // 323.
    EXPECT_TRUE(near(318, 548, red));
    EXPECT_TRUE(near(90, 578, engine::Color{0x4E / 255.f, 0xA8 / 255.f, 0xE8 / 255.f, 1}));
    // Three quarters of the 236 pixels from 87 to 323 are 177, so the skill fill ends at 264.
    // Pixel 90 lies inside it and 270 just beyond, where the background shows.
    EXPECT_TRUE(near(270, 578, back));
}

}  // namespace
}  // namespace game::ui_test
