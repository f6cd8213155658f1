#pragma once
// The hub scene's controller. When the hub opens it restarts the local host
// (after launch or a finished run), plays the intro or walks the players of a
// restarted run straight out, and keeps the character NPCs in step with the
// characters in play. It turns the character-select events into the hub's
// camera moves, creates the players and prepares the run once they chose,
// then walks them out of the tent (or sends a lone newcomer to the tutorial).
//
// Its two class-wide flags are read when the hub opens: play the intro
// (restarting the local host), or prepare a new run with the same players
// and walk them out at once. A restart wins; the intro flag then stays set.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"

namespace engine {
class Animator;
class SequencePlayer;
}  // namespace engine

namespace game {

class INPCCharacter;
class IPlayerObject;

class BasementScene : public engine::Component {
public:
    static bool WillShowIntro();
    static void SetWillShowIntro(bool value);
    static bool IsRestart();
    static void SetIsRestart(bool value);

    // How long the walk out of the tent lasts.
    static constexpr float kExitTentTime = 0.7f;
    // How far apart, side by side, the players stop out of the tent.
    static constexpr float kExitTentSpacing = 1.2f;

    // --- set in the scene ---------------------------------------------------------
    engine::Ref<engine::SequencePlayer> intro, holding, turnTo, turnBack, selection;
    engine::Ref<engine::GameObject> tent;  // where the players come out
    engine::Ref<engine::GameObject> bgm;   // shown when the hub opens without its intro
    // Each with an NPCCharacter; empty until the character NPCs exist.
    std::vector<engine::Ref<engine::GameObject>> npcs;
    engine::Ref<engine::GameObject> logoEN, logoCN;
    engine::Ref<engine::GameObject> guideRoomExit;  // with a RoomExit
    std::vector<engine::Ref<engine::GameObject>> hideInMultiPlayer;
    // The shown logo's animator, taken on creation.
    engine::Ref<engine::Animator> logoAnimator;

    // Creation: selection handlers, the logo of the language, the platform's
    // achievements, a fresh object pool.
    void Awake() override;
    // Starts the opening routine.
    void Start() override;
    // While the intro glides in, a key, mouse or pad button press ends it at
    // once (SkipIntro); the press does nothing else.
    void Update() override;
    // The intro jumps to its end: what it still had to do (the logo drop,
    // the title menu) happens now, and the idle hold starts.
    void SkipIntro();
    bool IsIntroPlaying() const;

    // Sends the current players out of the tent as a cut-scene.
    void PlayerExitTent();
    // An NPC is hidden exactly while its character is played (every peer).
    void UpdateCharacterDisplay();
    // An NPC's change request: the target's slot takes the NPC's character in
    // the same place, facing the same way. A target in no slot, an NPC not in
    // `npcs` or a replacement that makes no player is logged and changes nothing.
    void ChangeCharacter(INPCCharacter* npc, IPlayerObject* target);

    // Called by name from the hub's sequences.
    void LogoHide();
    void LogoDrop();
    void ShowHomeMenu();

    void OnPlayerStartFinish(const PlayerSelectionStartEvent& e);
    void OnPlayerSelectionFinish(const PlayerSelectionFinishEvent& e);
    void OnPlayerSelectionCancel(const PlayerSelectionCancelEvent& e);

    engine::Routine Opening();
    engine::Routine WaitIntroTimelineFinish();
    engine::Routine WaitTurnTimelineFinish();
    engine::Routine WaitForTurnBackFinish();
    // The walk itself; it reads nothing of the hub, which may go meanwhile.
    static engine::Routine GuidePlayerExitTent(engine::Vector3 start);

private:
    EventDispatcher::Subscription onStart_, onFinish_, onCancel_;
    engine::RoutineHandle introWait_;
    std::vector<engine::ScopedConnection<INPCCharacter*, IPlayerObject*>> npcHandlers_;
};

}  // namespace game
