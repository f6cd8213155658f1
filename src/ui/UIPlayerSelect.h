#pragma once
// The character select window. One card per character; each player moves
// a highlight of his own over the cards, sees the character in his panel
// (name, title, feature, pose, starting weapon and gadget, two stat bars)
// and picks with submit. A locked character shows its unlock condition; one
// with a core price can be bought on the spot after a yes/no question.
//
// Three set-ups: one player on the device (panel 2, a single info display),
// two players on one device (panels 0 and 1), and two peers over the local
// network, each picking for the one player it owns. In the networked game the
// window keeps no selection of its own: every change is a command to the
// host, and the window rebuilds itself from the lobby's status list whenever
// it changes; the host's lobby ends the selection, never this window.
//
// The window reads its players' input itself (the window manager routes it
// none) and throttles each player's steps on game time.

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/tween/Tween.h"
#include "frame/data/GameTypes.h"
#include "ui/UIBase.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Transform;
class UIImage;
class UIText;
}  // namespace engine

namespace game {

class FollowTarget;
class HBButton;
class ILANGameNetworkReceiver;
struct PlayerDefine;
class UIPlayerSelectItem;
class UIPlayerSelectPrompt;

class UIPlayerSelect : public UIBase {
public:
    // Game seconds a player's steps are apart at least.
    static constexpr double kStepInterval = 0.2;
    static constexpr float kAxisThreshold = 0.3f;

    // The cards, in the order the highlight moves through.
    std::vector<engine::Ref<UIPlayerSelectItem>> pickList;
    // One marker per outline slot (0 the first player's colour); Init
    // appends entry 0 again.
    std::vector<engine::Ref<FollowTarget>> selectors;
    // One pose picture per card, in card order, for panel 0 and panel 1.
    std::vector<engine::Ref<engine::UIImage>> poses1, poses2;
    // Built by Init: poses1, poses2, poses1.
    std::array<std::vector<engine::Ref<engine::UIImage>>, 3> poses;
    // Per panel (Init appends panel 2).
    std::vector<engine::Ref<engine::UIImage>> hps, sps, weapons, gadgets;
    std::vector<engine::Ref<engine::UIText>> nameTerms, titleTerms, featureTerms;
    std::vector<engine::Ref<engine::Animator>> selectionAnimators;
    std::vector<engine::Ref<engine::GameObject>> selectionSigns;
    std::vector<engine::Ref<UIPlayerSelectPrompt>> prompts;
    // Shown only while two players share the device.
    std::vector<engine::Ref<engine::GameObject>> soloDisables;
    // The animator state whose clip is the delay between cancel and hiding.
    std::string hideAnimation = "Hide";
    // The heading; it moves aside by titleShiftX (anchored units) while a
    // buyable locked character is highlighted, so that the core counter
    // stands beside it.
    engine::Ref<engine::GameObject> titleObj;
    float titleShiftX = -330;
    engine::Ref<HBButton> comfirmButton;

    // Per player; Character::unknown for none.
    std::vector<Character> highlightCharacters;
    std::vector<Character> chosenCharacters;
    // Game time of each player's last accepted step.
    std::vector<double> lastSteps;
    bool isRunning = false;
    engine::Ref<engine::Animator> animator;
    engine::Tween titleTween;
    bool isNetwork = false;
    bool isClient = false;

    // Caches the animator, reads no menu input from the manager, builds
    // panel 2 and the pose lists, binds the cards' pointer and the confirm button.
    void Init() override;
    // A fresh selection each showing (see the class comment).
    void OnEnable() override;
    // Off the stack, the core counter hidden, the receiver let go.
    void OnDisable() override;
    // Each frame while running and on top: every player's input.
    void Update() override;

    // Bound to events of the show animation: input on (Play) and off (Stop).
    void Play() { isRunning = true; }
    void Stop() { isRunning = false; }

    // The pointer entered card `index`, or pressed on it.
    void OnMouseEnter(int index);
    void OnMouseDown(int index);

    // No player is without a pick.
    bool IsReady() const;
    // Players of this showing.
    int PlayerCount() const { return int(highlightCharacters.size()); }

    void CertainHighlightCharacter(int playerId, Character character, bool playSound);
    bool TryHighlightCharacter(int playerId, Character character);
    void TryHighlightCharacterHor(int playerId, bool isNext);
    void TryHighlightCharacterVer(int playerId, bool isNext);
    void TryPickCharacter(int playerIndex, Character character);
    void CertainPickCharacter(int playerIndex, Character character);
    void CancelPickCharacter(int playerIndex);
    void UpdateUnlockView();
    void UpdateCoreCouterView();
    // Rebuilds both players from the lobby's statuses (networked game).
    void OnPlayerChange();
    // Leaves without a selection: input off, the hide clip, then hidden.
    void MenuOut();
    // When every player has picked: input off, `delay` game seconds, hidden,
    // then the finish event with the picks.
    void EndSelection(float delay);

    // True, restamping the player's clock, when more than 0.2 game seconds
    // passed since its last accepted step.
    bool TimeControl(int playerId);
    // The panel of a player: 2 with one player on the device, else its id.
    int GetRealIndex(int playerId) const;
    // The first card of the character; 0 when none has it.
    int GetIndexByCharacter(Character character) const;
    // The card the first player's highlight starts on: the character played
    // last on this device (a stored key) when a card has it, else the first.
    int StartCardIndex() const;
    // The stored key of the character played last.
    static constexpr const char* kLastCharacterKey = "LAST_CHARACTER";

    // Fill amounts of the two stat bars (health, skill) of a character;
    // 0.25 both for anything outside 0 to 9.
    static std::pair<float, float> StatFill(Character character);

private:
    engine::Routine EndSelectionRoutine(float delay);
    engine::Routine HideMenu();
    // The character's Player row; a missing row is logged once per character
    // and the character reads as locked and not for sale.
    const PlayerDefine* DefineOf(Character character);
    bool IsUnlocked(Character character) const;
    int OutlineSlot(int playerId) const;
    FollowTarget* Selector(int playerId) const;
    // The player the pointer acts for: player 0 with one player on the
    // device, else the first (without a pick, when asked) whose input player
    // holds the mouse; -1 for none.
    int MousePlayer(bool withoutPick) const;
    void SendSelection(Character highlight, Character select) const;
    void FillPanel(int playerId, int cardIndex, Character character);
    // The heading slides to anchored x.
    void MoveTitle(float x);

    // The receiver this showing listens to; the handle tells whether it
    // still exists when the window lets it go.
    engine::Ref<ILANGameNetworkReceiver> receiver_;
    engine::ConnectionId onPlayerChange_ = 0;
    std::set<Character> missingRows_;
    // The weapon and gadget pictures' boxes as laid out, the largest they show.
    std::vector<std::pair<engine::UIImage*, engine::Vector2>> pictureBoxes_;
    // The heading's anchored x as laid out.
    float titleHomeX_ = 0;
};

}  // namespace game
