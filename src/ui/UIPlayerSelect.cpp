/*
 * Runs one character selection from the opening of the window to the finish or cancel event.
 * Update and the pointer handlers turn input into Try calls, which check a wish; the matching
 * Certain calls then change the cards, markers and panels. In a networked game the Try calls only
 * send a command, and OnPlayerChange later makes the Certain calls from the status list.
 * Everything shares highlightCharacters and chosenCharacters, indexed by player, with player 0 the
 * peer's own player in a networked game. Input counts only between the Play and Stop messages and
 * while the window is on top. The layout registration at the end fills the lists that Init then
 * extends and copies.
 */
#include "ui/UIPlayerSelect.h"

#include <algorithm>

#include "engine/animator/Animator.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/UILayout.h"
#include "engine/sequence/Messages.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/UIText.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/effects/Followers.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/ILANGameNetworkReceiver.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/IPlayerObject.h"
#include "frame/services/SFXManager.h"
#include "ui/HBButton.h"
#include "ui/UIManager.h"
#include "ui/UIPlayerSelectItem.h"
#include "ui/UIPopupWindow.h"

namespace game {
namespace {

constexpr Character kNone = Character::unknown;
constexpr const char* kConfirmUnlock = "menu_label_confirmUnlockCharacter";
// The core counter is shown and hidden under this one key, so UpdateCoreCouterView and OnDisable
// must pass the same text.
constexpr const char* kShowKey = "UIPlayerSelect";
constexpr float kTitleTweenTime = 0.1f;
constexpr int kNoButton = 0;
constexpr engine::Color kLockedColor{0.1f, 0.1f, 0.1f, 1};

const auto fields = engine::ComponentFields<UIPlayerSelect>("UIPlayerSelect")
    .Inherits<UIBase>()
    .Text("hideAnimation", &UIPlayerSelect::hideAnimation)
    .Float("titleShiftX", &UIPlayerSelect::titleShiftX);

// OnEnable leaves isRunning alone, so the window ignores keys and pointer until this message
// arrives.
const engine::MessageRegistration<UIPlayerSelect> play("Play", &UIPlayerSelect::Play);
const engine::MessageRegistration<UIPlayerSelect> stop("Stop", &UIPlayerSelect::Stop);

LogicManager* Logic() { return GameManager::GetManager<LogicManager>(); }
DataManager* Data() { return GameManager::GetManager<DataManager>(); }
// Without a logic manager the team counts as one, which selects the single display (panel 2).
int LocalTeamSize() {
    const LogicManager* logic = Logic();
    return logic ? logic->localTeamSize : 1;
}
// Without a session a peer counts as single player.
bool IsSinglePlayer() {
    const INetworkManager* net = INetworkManager::Instance();
    return !net || net->IsSinglePlayer();
}
void PlaySound(std::string_view key) {
    if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->PlayGlobalUISound(key);
}
bool HasMouse(const engine::InputPlayer* p) {
    if (!p) return false;
    return std::any_of(p->controllers().begin(), p->controllers().end(),
                       [](const engine::Controller* c) { return c && c->type() == engine::ControllerType::Mouse; });
}
bool IsCharacter(Character c) { return int(c) >= 0 && int(c) <= 9; }
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int i) {
    // The sign test must come first, because a negative index cast to size_t would become huge. An
    // index out of range and an empty reference both give null, so callers need just one test.
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)].get() : nullptr;
}
// The look at its native size, shrunk (keeping its shape) to the box the
// layout gave the picture when it is larger: item looks vary widely.
void ShowAtNativeSize(engine::UIImage& image, const std::string& look, std::vector<std::pair<engine::UIImage*, engine::Vector2>>& boxes) {
    engine::RectTransform& rect = engine::RectTransform::Ensure(image.gameObject());
    // The box is remembered at a picture's first use, before SetSizeDelta below overwrites it.
    // Reading the rect anew each time would take the last shrunken size for the box, and pictures
    // would get smaller from look to look.
    auto it = std::find_if(boxes.begin(), boxes.end(), [&](const auto& b) { return b.first == &image; });
    if (it == boxes.end()) it = boxes.insert(boxes.end(), {&image, rect.sizeDelta()});
    image.SetLook(look);
    engine::Vector2 size = image.nativeSize();
    const engine::Vector2 box = it->second;
    if (size.x > 0 && size.y > 0 && (size.x > box.x || size.y > box.y)) {
        // The smaller ratio keeps both sides inside the box. A 200 by 80 look in a 100 by 50 box
        // gives min(0.5, 0.625) = 0.5, so it is shown at 100 by 40.
        const float k = std::min(box.x / size.x, box.y / size.y);
        size = {size.x * k, size.y * k};
    }
    rect.SetSizeDelta(size);
}

// A text with a LocalizedText gets the term itself; a plain one gets the string the term resolves
// to at this moment.
void ShowTerm(engine::UIText* text, const std::string& term) {
    if (!text) return;
    if (auto* localized = text->GetComponent<engine::LocalizedText>()) localized->SetTerm(term);
    else text->SetText(engine::L10n::Term(term));
}

}  // namespace

// The pair is health first, then skill, the order in which FillPanel unpacks it.
std::pair<float, float> UIPlayerSelect::StatFill(Character character) {
    switch (character) {
        case Character::player_alpha: return {1.0f, 0.75f};
        case Character::player_ponpon: return {0.5f, 0.5f};
        case Character::player_emy: return {0.75f, 0.5f};
        case Character::player_tokoroa: return {0.75f, 1.0f};
        case Character::player_pandaa: return {1.0f, 0.5f};
        case Character::player_appleMan: return {0.5f, 0.75f};
        case Character::player_hunter: return {0.75f, 0.5f};
        case Character::player_mirai: return {0.5f, 0.5f};
        case Character::player_boborot: return {0.75f, 0.5f};
        case Character::player_lily: return {0.75f, 0.5f};
        default: return {0.25f, 0.25f};
    }
}

void UIPlayerSelect::Init() {
    UIBase::Init();
    animator = engine::MakeRef(GetComponent<engine::Animator>());
    operablePlayers = std::vector<engine::InputPlayer*>{};
    // Panel 2, the single display of one player on the device, is made of
    // the two halves: the second panel's texts, bars and pictures, the
    // first panel's animator, sign, prompt and poses.
    auto again = [](auto& list, size_t from) {
        // A list too short to hold the source entry stays as it is; the lookups through At then
        // find null for panel 2 and skip that part.
        if (list.size() > from) list.push_back(list[from]);
    };
    for (auto* list : {&hps, &sps, &weapons, &gadgets}) again(*list, 1);
    for (auto* list : {&nameTerms, &titleTerms, &featureTerms}) again(*list, 1);
    again(selectionAnimators, 0);
    again(selectionSigns, 0);
    again(prompts, 0);
    again(selectors, 0);
    // These are copies of the lists, so poses1 and poses2 must be filled before Init runs. Entries
    // 0 and 2 refer to the same pictures.
    poses = {poses1, poses2, poses1};
    // The show hook sets the panels' "Select" before their animators wake.
    for (auto& a : selectionAnimators)
        if (a && !a->controller() && !a->controllerName.empty())
            a->SetController(engine::AnimatorController::Load(a->controllerName));

    // Read once, before any slide. Later targets are computed from this home position and not from
    // where the heading stands, so repeated shifts don't add up.
    if (engine::RectTransform* title = titleObj ? titleObj->GetComponent<engine::RectTransform>() : nullptr)
        titleHomeX_ = title->anchoredPosition().x;

    // The listeners keep this handle instead of a bare pointer and test it, so a click that
    // arrives after the window is gone does nothing.
    engine::Ref<UIPlayerSelect> self = engine::MakeRef(this);
    if (comfirmButton)
        comfirmButton->OnClick.AddListener([self] {
            // EndSelection checks IsReady itself, so a click before all picks are made has no
            // effect.
            if (self) self->EndSelection(0);
        });
    for (size_t i = 0; i < pickList.size(); ++i) {
        UIPlayerSelectItem* card = pickList[i].get();
        if (!card) continue;
        const int index = int(i);
        card->onPointerEnter = [self, index] {
            if (self) self->OnMouseEnter(index);
        };
        card->onPointerDown = [self, index] {
            if (self) self->OnMouseDown(index);
        };
    }
}

void UIPlayerSelect::OnEnable() {
    UIBase::OnEnable();
    for (auto& prompt : prompts)
        if (prompt) prompt->gameObject().SetActive(false);
    // soloDisables come on only for two players sharing one device. A networked peer counts as one
    // player here, whatever its team size.
    const bool twoOnDevice = IsSinglePlayer() && LocalTeamSize() != 1;
    for (auto& go : soloDisables)
        if (go) go->SetActive(twoOnDevice);
    for (auto& card : pickList) {
        if (!card) continue;
        card->Prepare();
        card->CancelHighlight();
        card->CancelPick();
    }
    // The presence of a receiver is what makes this showing a networked one.
    ILANGameNetworkReceiver* receiver = ILANGameNetworkReceiver::Instance();
    isNetwork = receiver != nullptr;
    // This must be set before the CancelPickCharacter calls below, since OutlineSlot reads it to
    // choose the marker.
    isClient = isNetwork && !IsNetworkServer();

    // The panels serve two players at most.
    const int n = isNetwork ? 2 : IsSinglePlayer() ? std::clamp(LocalTeamSize(), 1, 2) : 1;
    // Only the markers of this showing's players come back (CancelPickCharacter).
    for (auto& marker : selectors)
        if (marker) marker->gameObject().SetActive(false);
    highlightCharacters.assign(size_t(n), Character::player_alpha);
    // The value is a placeholder, not a pick. CancelPickCharacter returns early on an empty slot,
    // so each slot is filled first to make the call below do its full work: clear the card, reset
    // the panel's "Select" and show the player's marker.
    chosenCharacters.assign(size_t(n), Character::player_alpha);
    for (int i = 0; i < n; ++i) CancelPickCharacter(i);
    // With the clocks at zero, a player's first step is accepted as soon as game time is past 0.2
    // seconds. The length matters too: TimeControl refuses a player who has no entry.
    lastSteps.assign(size_t(n), 0.0);

    if (receiver) {
        // Kept so that OnDisable disconnects from the same receiver it connected to, even if
        // Instance() gives another by then.
        receiver_ = engine::MakeRef(receiver);
        engine::Ref<UIPlayerSelect> self = engine::MakeRef(this);
        onPlayerChange_ = receiver->OnPlayerChange.Connect([self] {
            if (self) self->OnPlayerChange();
        });
        // Called once by hand, because the lobby may already hold statuses and the signal only
        // reports later changes. It also replaces the placeholders set above.
        OnPlayerChange();
    } else {
        // The first player starts on the card played last (else the first),
        // the second on the next free card after it.
        for (int i = 0; i < n; ++i) highlightCharacters[size_t(i)] = kNone;
        const int count = int(pickList.size());
        // With ten cards and the stored character on card 9, player 0 gets card 9, next wraps to
        // (9 + 1) % 10 = 0, and player 1 gets card 0. The highlights were emptied first, as a
        // leftover placeholder would make its card look taken.
        int next = StartCardIndex();
        for (int i = 0; i < n && count > 0; ++i) {
            for (int tries = 0; tries < count; ++tries, next = (next + 1) % count) {
                const UIPlayerSelectItem* card = At(pickList, next);
                if (card && std::find(highlightCharacters.begin(), highlightCharacters.end(), card->character) ==
                                highlightCharacters.end())
                    break;
            }
            if (UIPlayerSelectItem* card = At(pickList, next)) CertainHighlightCharacter(i, card->character, false);
            next = (next + 1) % count;
        }
    }
    // In a local game Update shows the button once everyone has picked; in a networked one Update
    // leaves it hidden.
    if (comfirmButton) comfirmButton->gameObject().SetActive(false);
    // Done at each showing, since characters may have been unlocked since the last one.
    UpdateUnlockView();
}

void UIPlayerSelect::OnDisable() {
    UIBase::OnDisable();
    // Covers every way of hiding the window, including those that did not go through MenuOut or
    // EndSelection, so the next showing again waits for Play.
    isRunning = false;
    if (uiManager) uiManager->FruitCoreHide(kShowKey);
    // The handle is tested because the receiver may have been destroyed before the window closes.
    if (receiver_) receiver_->OnPlayerChange.Disconnect(onPlayerChange_);
    receiver_ = {};
    onPlayerChange_ = 0;
}

void UIPlayerSelect::Update() {
    // While another window is on top, such as the question whether to buy, its submit and cancel
    // must not also act on the cards.
    if (!isRunning || !uiManager || uiManager->TopUI() != this) return;
    engine::InputManager& input = world().Singleton<engine::InputManager>();
    for (int i = 0; i < PlayerCount(); ++i) {
        if (!isRunning) return;  // the selection ended on an earlier player's input
        const engine::InputPlayer* p = input.GetPlayer(i);
        if (!p) continue;
        const size_t at = size_t(i);
        // The button is tested before TimeControl, which restarts the clock when it accepts; the
        // other way round, idle frames would use up the player's steps. The first cancel takes
        // back a pick, and a further one leaves the window, in local games only.
        if (p->GetButtonUp("UICancel") && TimeControl(i)) {
            if (chosenCharacters[at] != kNone) {
                // Only the pick is emptied in the command; the highlight is sent along unchanged
                // so that the player stays on the card.
                if (isNetwork) SendSelection(highlightCharacters[at], kNone);
                else CancelPickCharacter(i);
            } else if (!isNetwork) {
                // The cancel event below goes out at once and does not wait for the hide clip.
                MenuOut();
                EventDispatcher::Instance().Raise(PlayerSelectionCancelEvent{});
                return;
            }
        }
        // Any one player's submit ends a ready selection. The test stands before the picking code,
        // so the submit that makes a player's last missing pick does not also end the selection;
        // it takes another press.
        if (p->GetButtonDown("UISubmit") && !isNetwork && IsReady()) {
            EndSelection(0);
            return;
        }
        // A picked player's highlight is locked until the pick is cancelled.
        if (chosenCharacters[at] != kNone) continue;
        const float horizontal = p->GetAxis("UIHorizontal");
        const float vertical = p->GetAxis("UIVertical");
        // One chain, so a player does one thing per frame: sideways wins over up and down on a
        // diagonal, and submit is read only while the stick rests within the threshold. A held
        // direction repeats each time TimeControl lets it through.
        if (horizontal > kAxisThreshold) {
            if (TimeControl(i)) TryHighlightCharacterHor(i, true);
        } else if (horizontal < -kAxisThreshold) {
            if (TimeControl(i)) TryHighlightCharacterHor(i, false);
        } else if (vertical > kAxisThreshold) {
            // A positive vertical axis means up, hence towards the previous row.
            if (TimeControl(i)) TryHighlightCharacterVer(i, false);
        } else if (vertical < -kAxisThreshold) {
            if (TimeControl(i)) TryHighlightCharacterVer(i, true);
        } else if (p->GetButtonDown("UISubmit")) {
            if (TimeControl(i)) TryPickCharacter(i, highlightCharacters[at]);
        }
    }
    // Evaluated every frame, so the button disappears again when a player cancels a pick.
    if (!isNetwork && isRunning && comfirmButton) comfirmButton->gameObject().SetActive(IsReady());
}

// Moves, picks and cancels by keys share one clock per player; pointer actions don't use it. After
// a step at 10.0, one at 10.1 is refused and leaves the clock alone, and one at 10.25 is accepted
// and restarts it.
bool UIPlayerSelect::TimeControl(int playerId) {
    if (playerId < 0 || size_t(playerId) >= lastSteps.size()) return false;
    const double now = world().time().time;
    if (now - lastSteps[size_t(playerId)] <= kStepInterval) return false;
    lastSteps[size_t(playerId)] = now;
    return true;
}

// In a networked game with a team of one, both player ids lead to panel 2. That is why the callers
// leave out player 1 there: the other peer's character would overwrite the own player's panel.
int UIPlayerSelect::GetRealIndex(int playerId) const { return LocalTeamSize() == 1 ? 2 : playerId; }

// The result 0 can mean either the first card or no match, so a caller that must not touch the
// first card by mistake has to rule out kNone before asking.
int UIPlayerSelect::GetIndexByCharacter(Character character) const {
    for (size_t i = 0; i < pickList.size(); ++i)
        if (pickList[i] && pickList[i]->character == character) return int(i);
    return 0;
}

int UIPlayerSelect::StartCardIndex() const {
    const int stored = HalbrookPlayerPrefs::GetInt(kLastCharacterKey, -1);
    for (size_t i = 0; i < pickList.size(); ++i)
        if (pickList[i] && int(pickList[i]->character) == stored) return int(i);
    return 0;
}

// On a client the own player has id 0 but is second in the lobby. Swapping the slots makes both
// peers draw a given player with the same marker: the client's id 0 and the host's id 1 both use
// slot 1.
int UIPlayerSelect::OutlineSlot(int playerId) const { return isClient ? 1 - playerId : playerId; }

FollowTarget* UIPlayerSelect::Selector(int playerId) const { return At(selectors, OutlineSlot(playerId)); }

// With no players at all this is true, which is why EndSelectionRoutine tests for an empty list.
bool UIPlayerSelect::IsReady() const {
    return std::none_of(chosenCharacters.begin(), chosenCharacters.end(), [](Character c) { return c == kNone; });
}

const PlayerDefine* UIPlayerSelect::DefineOf(Character character) {
    const DataManager* data = Data();
    const PlayerDefine* row = data ? data->GetPlayerDefineByCharacter(character) : nullptr;
    // The insert reports success just the first time, so a row that is looked up on every
    // highlight is logged once. Without a data manager nothing is logged or remembered.
    if (!row && data && missingRows_.insert(character).second)
        engine::Log::Error("UIPlayerSelect: no Player row for character {}; it stays locked", int(character));
    return row;
}

// Without a data manager every character reads as locked.
bool UIPlayerSelect::IsUnlocked(Character character) const {
    const DataManager* data = Data();
    return data && data->IsCharacterUnlock(character);
}

// Highlight and pick always travel together, so a caller that changes one must pass the current
// value of the other. Nothing changes in the window until OnPlayerChange runs.
void UIPlayerSelect::SendSelection(Character highlight, Character select) const {
    if (ILANGameNetworkReceiver* receiver = ILANGameNetworkReceiver::Instance())
        receiver->CmdSelectCharacter(!isClient, highlight, select);
}

// Refuses a character highlighted by anyone, including this player. In a networked game true means
// only that the command was sent. The player id must be valid, as the pick is indexed without a
// check.
bool UIPlayerSelect::TryHighlightCharacter(int playerId, Character character) {
    if (character == kNone) return false;
    if (std::find(highlightCharacters.begin(), highlightCharacters.end(), character) != highlightCharacters.end())
        return false;
    if (isNetwork) {
        SendSelection(character, chosenCharacters[size_t(playerId)]);
        return true;
    }
    CertainHighlightCharacter(playerId, character, true);
    return true;
}

void UIPlayerSelect::TryHighlightCharacterHor(int playerId, bool isNext) {
    const int count = int(pickList.size());
    if (count == 0) return;
    int index = GetIndexByCharacter(highlightCharacters[size_t(playerId)]);
    // Every other player holds one card at most, so a free one turns up
    // within a round.
    for (int tries = 0; tries < count; ++tries) {
        // Adding count keeps the sum from going negative: with ten cards, left from card 0 gives
        // (0 - 1 + 10) % 10 = 9. A card held by another player makes the try fail, and the loop
        // goes one further.
        index = (index + (isNext ? 1 : -1) + count) % count;
        const UIPlayerSelectItem* card = At(pickList, index);
        if (card && TryHighlightCharacter(playerId, card->character)) return;
    }
}

void UIPlayerSelect::TryHighlightCharacterVer(int playerId, bool isNext) {
    const int count = int(pickList.size());
    if (count == 0) return;
    const int index = GetIndexByCharacter(highlightCharacters[size_t(playerId)]);
    // The first row holds one card more than the rows below it.
    const int step = (isNext && index == 0) || (!isNext && index == 3) ? 4 : 3;
    // The second "+ count" is needed because % keeps the sign of a negative number. With ten
    // cards, down from 0 and from 1 both lead to 4, up from 3 gives -1 and wraps to 9, and up from
    // 0 gives -3 and wraps to 7. Unlike the sideways move, there is no search: if the target is
    // taken, the highlight stays.
    const int target = ((index + (isNext ? step : -step)) % count + count) % count;
    if (const UIPlayerSelectItem* card = At(pickList, target)) TryHighlightCharacter(playerId, card->character);
}

// Applies a highlight without asking whether the card is free; that check belongs to
// TryHighlightCharacter or, in a networked game, comes before the status arrives.
void UIPlayerSelect::CertainHighlightCharacter(int playerId, Character character, bool playSound) {
    if (playerId < 0 || size_t(playerId) >= highlightCharacters.size()) return;
    Character& current = highlightCharacters[size_t(playerId)];
    // An empty slot is skipped, because GetIndexByCharacter would answer 0 and the first card
    // would lose a highlight that may be another player's.
    if (current != kNone)
        if (UIPlayerSelectItem* old = At(pickList, GetIndexByCharacter(current))) old->CancelHighlight();
    current = character;
    const int cardIndex = GetIndexByCharacter(character);
    UIPlayerSelectItem* card = At(pickList, cardIndex);
    if (card) {
        card->Highlight(OutlineSlot(playerId));
        if (FollowTarget* marker = Selector(playerId)) marker->SetTarget(&card->transform());
    }
    // The other peer fills its own panel.
    if (!(isNetwork && playerId == 1)) FillPanel(playerId, cardIndex, character);
    if (playSound) PlaySound(GlobalConstant::KeySoundHighlight);
    // Must follow the assignment to current, since it decides from the highlight list whether a
    // price is in view.
    UpdateCoreCouterView();
}

void UIPlayerSelect::FillPanel(int playerId, int cardIndex, Character character) {
    const int p = GetRealIndex(playerId);
    // Called only for its log entry when the character has no row; the result is not needed here.
    DefineOf(character);
    const bool unlocked = IsUnlocked(character);
    if (UIPlayerSelectPrompt* prompt = At(prompts, p)) prompt->SetValue(!unlocked, character);
    // The single display keeps the name and title of a locked character; with two players on the
    // device they are hidden.
    const bool showName = unlocked || LocalTeamSize() == 1;
    if (engine::UIText* t = At(nameTerms, p)) t->gameObject().SetActive(showName);
    if (engine::UIText* t = At(titleTerms, p)) t->gameObject().SetActive(showName);
    if (size_t(p) < poses.size()) {
        const auto& list = poses[size_t(p)];
        // All poses go off first, so no record of the previous character is needed. The list is in
        // card order, so the card's index finds its pose.
        for (auto& pose : list)
            if (pose) pose->gameObject().SetActive(false);
        if (engine::UIImage* pose = At(list, cardIndex)) pose->gameObject().SetActive(true);
    }
    const UIPlayerSelectItem* card = At(pickList, cardIndex);
    // A card without a look leaves the previous picture in place, and the same goes for the gadget
    // below.
    if (card && !card->WeaponLook().empty())
        if (engine::UIImage* weapon = At(weapons, p)) {
            ShowAtNativeSize(*weapon, card->WeaponLook(), pictureBoxes_);
            // One character's weapon is turned by a quarter. The zero for the others is set
            // explicitly, otherwise the turn would stay on the shared picture.
            const float turn = character == Character::player_tokoroa ? -90.f : 0.f;
            weapon->transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, turn));
        }
    if (card && !card->GadgetLook().empty())
        if (engine::UIImage* gadget = At(gadgets, p)) {
            ShowAtNativeSize(*gadget, card->GadgetLook(), pictureBoxes_);
        }
    if (const IPlayerObject* creature = card ? card->Creature() : nullptr) {
        // The three texts come from one key with different endings, so a new character needs all
        // three terms.
        const std::string& key = creature->Key();
        ShowTerm(At(nameTerms, p), key + "_name");
        ShowTerm(At(titleTerms, p), key + "_title");
        ShowTerm(At(featureTerms, p), key + "_feature");
    }
    const auto [hp, sp] = StatFill(character);
    if (engine::UIImage* bar = At(hps, p)) bar->SetFillAmount(hp);
    if (engine::UIImage* bar = At(sps, p)) bar->SetFillAmount(sp);
}

// Ends in one of three ways: an unlocked character is picked, a locked one with a price leads to
// the buying question, and anything else is ignored. A character already picked by any player is
// refused first.
void UIPlayerSelect::TryPickCharacter(int playerIndex, Character character) {
    if (!IsCharacter(character)) return;
    if (std::find(chosenCharacters.begin(), chosenCharacters.end(), character) != chosenCharacters.end()) return;
    if (IsUnlocked(character)) {
        if (isNetwork) SendSelection(character, character);
        else CertainPickCharacter(playerIndex, character);
        return;
    }
    const PlayerDefine* row = DefineOf(character);
    if (!row || row->UnlockPrice <= 0) return;
    DataManager* data = Data();
    if (!data || !uiManager) return;
    const int price = row->UnlockPrice;
    // Having exactly the price is enough.
    if (data->Core() < price) {
        uiManager->FruitCoreNotEnough();
        if (UIPlayerSelectPrompt* prompt = At(prompts, GetRealIndex(playerIndex))) prompt->ShowNotEnough();
        return;
    }
    engine::Ref<UIPlayerSelect> self = engine::MakeRef(this);
    // The answer comes later, so the window handle and the data manager are looked up and tested
    // again, and the core balance is read afresh. The price is the one that was asked about.
    uiManager->OpenPopupWindow(kConfirmUnlock, "", [self, playerIndex, character, price] {
        DataManager* d = Data();
        if (!self || !d) return;
        d->SetCharacterUnlock(character);
        d->SetCore(d->Core() - price);
        // Brightens the card and its poses; the highlight call that follows refills the panel as
        // unlocked and lets the heading slide home if no other priced character is in view.
        self->UpdateUnlockView();
        // Bought, not picked: the player picks with the next submit.
        self->CertainHighlightCharacter(playerIndex, character, true);
    }, kNoButton);
}

void UIPlayerSelect::CertainPickCharacter(int playerIndex, Character character) {
    // Runs before the checks, so passing kNone simply takes back the current pick. An earlier pick
    // has to be released here, or its card would stay marked.
    CancelPickCharacter(playerIndex);
    if (character == kNone || playerIndex < 0 || size_t(playerIndex) >= chosenCharacters.size()) return;
    if (UIPlayerSelectItem* card = At(pickList, GetIndexByCharacter(character))) card->Pick();
    chosenCharacters[size_t(playerIndex)] = character;
    // Skipped for the other peer's player, whose panel index is the same as the own player's.
    if (!(isNetwork && playerIndex == 1))
        if (engine::Animator* a = At(selectionAnimators, GetRealIndex(playerIndex))) a->SetBool("Select", true);
    // The marker is hidden for as long as the pick stands; CancelPickCharacter brings it back.
    if (FollowTarget* marker = Selector(playerIndex)) marker->gameObject().SetActive(false);
    PlaySound(GlobalConstant::KeySoundPick);
}

void UIPlayerSelect::CancelPickCharacter(int playerIndex) {
    if (playerIndex < 0 || size_t(playerIndex) >= chosenCharacters.size()) return;
    Character& slot = chosenCharacters[size_t(playerIndex)];
    // Makes a repeated cancel harmless. It also means that slots must not be emptied directly
    // before this call, or the card, panel and marker keep their picked look.
    if (slot == kNone) return;
    // The card is found through the slot, so this has to happen before the slot is emptied.
    if (UIPlayerSelectItem* card = At(pickList, GetIndexByCharacter(slot))) card->CancelPick();
    slot = kNone;
    if (engine::Animator* a = At(selectionAnimators, GetRealIndex(playerIndex))) a->SetBool("Select", false);
    if (FollowTarget* marker = Selector(playerIndex)) marker->gameObject().SetActive(true);
}

void UIPlayerSelect::UpdateUnlockView() {
    for (size_t i = 0; i < pickList.size(); ++i) {
        UIPlayerSelectItem* card = pickList[i].get();
        if (!card) continue;
        const bool unlocked = IsUnlocked(card->character);
        // Poses share the index of their card. The third list repeats the first one's pictures,
        // which just get the same colour twice.
        for (const auto& list : poses)
            if (engine::UIImage* pose = At(list, int(i))) pose->SetColor(unlocked ? engine::Color::white() : kLockedColor);
        card->SetValue(unlocked);
    }
}

void UIPlayerSelect::UpdateCoreCouterView() {
    // Stops a slide still under way, so that it does not pull against the one started below.
    titleTween.Kill();
    // In a networked game only the own player, id 0, can bring up the counter; the other peer's
    // highlight doesn't count.
    const size_t slots = isNetwork ? std::min<size_t>(1, highlightCharacters.size()) : highlightCharacters.size();
    for (size_t i = 0; i < slots; ++i) {
        const Character c = highlightCharacters[i];
        if (c == kNone || IsUnlocked(c)) continue;
        const PlayerDefine* row = DefineOf(c);
        // A locked character that is not for sale does not bring up the counter.
        if (!row || row->UnlockPrice <= 0) continue;
        if (uiManager) uiManager->FruitCoreShow(kShowKey);
        MoveTitle(titleHomeX_ + titleShiftX);
        // One buyable character in view is enough, whichever player highlights it. The reset below
        // is reached only when there is none.
        return;
    }
    MoveTitle(titleHomeX_);
    if (uiManager) uiManager->FruitCoreHide(kShowKey);
}

void UIPlayerSelect::MoveTitle(float x) {
    engine::RectTransform* title = titleObj ? titleObj->GetComponent<engine::RectTransform>() : nullptr;
    if (!title) return;
    // The target is absolute, so the slide may start from any point of an interrupted one.
    titleTween = engine::Tweens::AnchorPosX(*title, x, kTitleTweenTime).SetEase(engine::Ease::OutCubic);
}

void UIPlayerSelect::OnPlayerChange() {
    ILANGameNetworkReceiver* receiver = ILANGameNetworkReceiver::Instance();
    // A pick that the list no longer holds gives its marker and its panel
    // back, as a local cancel does.
    for (int i = 0; i < PlayerCount(); ++i) CancelPickCharacter(i);
    highlightCharacters.assign(2, kNone);
    chosenCharacters.assign(2, kNone);
    // Every card is cleared, not just those of known picks, because the highlights were emptied
    // above without telling their cards.
    for (auto& card : pickList) {
        if (!card) continue;
        card->CancelHighlight();
        card->CancelPick();
    }
    // With the receiver gone the window is left with two empty players.
    if (!receiver) return;
    const bool host = !isClient;
    const auto& statuses = receiver->playerStatuses();
    // Two players at most: statuses past the second have no player here.
    for (size_t i = 0; i < statuses.size() && i < 2; ++i) {
        const PlayerStatus& s = statuses[i];
        // The host is first in the list. On the host status 0 becomes player 0; on the client
        // status 1 does, as 1 - 1 = 0, so the own player is always id 0.
        const int id = host ? int(i) : 1 - int(i);
        if (s.highlightCharacter != kNone) CertainHighlightCharacter(id, s.highlightCharacter, true);
        if (s.selectCharacter != kNone) CertainPickCharacter(id, s.selectCharacter);
    }
}

int UIPlayerSelect::MousePlayer(bool withoutPick) const {
    if (LocalTeamSize() == 1) return PlayerCount() > 0 ? 0 : -1;
    engine::InputManager& input = world().Singleton<engine::InputManager>();
    // The first match wins, so the pointer never acts for two players at once.
    for (int i = 0; i < PlayerCount(); ++i)
        if ((!withoutPick || chosenCharacters[size_t(i)] == kNone) && HasMouse(input.GetPlayer(i))) return i;
    return -1;
}

void UIPlayerSelect::OnMouseEnter(int index) {
    const UIPlayerSelectItem* card = At(pickList, index);
    if (!card || !isRunning || !uiManager || uiManager->TopUI() != this) return;
    const int player = MousePlayer(true);
    // Entering a card that another player holds changes nothing, since the try refuses it.
    if (player >= 0) TryHighlightCharacter(player, card->character);
}

void UIPlayerSelect::OnMouseDown(int index) {
    const UIPlayerSelectItem* card = At(pickList, index);
    if (!card || !isRunning || !uiManager || uiManager->TopUI() != this) return;
    const int player = MousePlayer(false);
    if (player < 0) return;
    // TryHighlightCharacter also refuses the player's own card, so that case is tested first. On
    // any other card the highlight must succeed before the pick, so a press on another player's
    // card does nothing.
    if (highlightCharacters[size_t(player)] == card->character || TryHighlightCharacter(player, card->character))
        TryPickCharacter(player, card->character);
}

void UIPlayerSelect::EndSelection(float delay) {
    if (!IsReady()) return;
    // Switched off before the routine starts, so Update takes no cancel or move during the delay
    // and the picks stay as they are.
    isRunning = false;
    StartRoutine(EndSelectionRoutine(delay));
}

engine::Routine UIPlayerSelect::EndSelectionRoutine(float delay) {
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    // Copied before the window is hidden, so the event carries these picks even if the members are
    // reset by a new showing.
    const std::vector<Character> chosen = chosenCharacters;
    // Only the first player's pick is stored; StartCardIndex reads it at the next local showing.
    if (!chosen.empty()) HalbrookPlayerPrefs::SetInt(kLastCharacterKey, int(chosen.front()));
    // The window is hidden before the event is raised, so listeners find it already closed. No
    // wait follows the hiding, so the event is raised in the same step.
    gameObject().SetActive(false);
    EventDispatcher::Instance().Raise(PlayerSelectionFinishEvent(chosen));
}

void UIPlayerSelect::MenuOut() {
    isRunning = false;
    if (animator) animator->SetBool("MenuOut", true);
    StartRoutine(HideMenu());
}

engine::Routine UIPlayerSelect::HideMenu() {
    // Without an animator the length is 0 and the window is hidden without a wait.
    const float length = animator ? animator->StateLength(hideAnimation) : 0.f;
    if (length > 0) co_await engine::WaitForSeconds(length);
    gameObject().SetActive(false);
}

}  // namespace game

namespace game {
namespace {

const engine::UILayoutRegistration layout("UI/UIPlayerSelect", [](engine::UILayout& l) {
    UIPlayerSelect* w = l.root().GetComponent<UIPlayerSelect>();
    if (!w) w = l.root().AddComponent<UIPlayerSelect>();
    SetCloseClip(*w, l);
    w->pickList.clear();
    // The order of these ten cards is what the index arithmetic of the highlight, the poses and
    // the pointer relies on.
    for (int i = 0; i < 10; ++i) w->pickList.push_back(l.FindRef<UIPlayerSelectItem>("Cards/Card" + std::to_string(i)));
    w->selectors = {l.FindRef<FollowTarget>("Selectors/P1"), l.FindRef<FollowTarget>("Selectors/P2")};
    for (int panel = 0; panel < 2; ++panel) {
        const std::string at = "Panel" + std::to_string(panel) + "/";
        auto& poses = panel == 0 ? w->poses1 : w->poses2;
        poses.clear();
        // The pose paths are built from the cards' characters, so the cards must be bound first.
        for (const auto& card : w->pickList)
            if (card) poses.push_back(l.FindRef<engine::UIImage>(at + "Poses/" + EnumToString(card->character)));
        w->hps.push_back(l.FindRef<engine::UIImage>(at + "Info/Hp/Fill"));
        w->sps.push_back(l.FindRef<engine::UIImage>(at + "Info/Sp/Fill"));
        w->weapons.push_back(l.FindRef<engine::UIImage>(at + "Info/Weapon"));
        w->gadgets.push_back(l.FindRef<engine::UIImage>(at + "Info/Gadget"));
        w->nameTerms.push_back(l.FindRef<engine::UIText>(at + "Info/Name"));
        w->titleTerms.push_back(l.FindRef<engine::UIText>(at + "Info/Title"));
        w->featureTerms.push_back(l.FindRef<engine::UIText>(at + "Info/Feature"));
        // The animator sits on the panel itself, so the closing slash is cut off: "Panel0/"
        // becomes "Panel0".
        w->selectionAnimators.push_back(l.FindRef<engine::Animator>(at.substr(0, at.size() - 1)));
        w->selectionSigns.push_back(l.FindObjectRef(at + "Sign"));
        w->prompts.push_back(l.FindRef<UIPlayerSelectPrompt>(at + "Prompt"));
    }
    // Each panel's half that the single display does without.
    w->soloDisables = {l.FindObjectRef("Panel0/Info"), l.FindObjectRef("Panel1/Poses")};
    w->titleObj = l.FindObjectRef("Title");
    w->comfirmButton = l.FindRef<HBButton>("Confirm");
});

}  // namespace
}  // namespace game
