/*
 * Runs a station where a player looks at a character, then switches to it or buys it. The host's
 * OnInteraction finds the connection of the player who used it and sends the use to that peer,
 * where TargetOnInteractionBody does the rest. There isSaying tells the first press, which
 * presents the character, from the next one, which acts. A switch leaves through RequestChange
 * and, without a client manager, ends in ChangeCharacterInvoke, which raises OnChangeCharacter.
 * ResetStation returns a peer to the first press once nobody targets the station.
 */
#include "props/NPCCharacter.h"

#include <functional>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/RemoteCalls.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/IPlayerObject.h"
#include "frame/ports/IUIManager.h"
#include "net/ClientManager.h"

namespace game {
namespace {

// The highlight call shares its short name with the one in NPC. The base sends its own under a
// qualified name, so both bodies run: one handles the chat icon, the other resets the station.
const bool registered = [] {
    engine::RegisterClientRpc("RpcUpdateHighlight", &NPCCharacter::RpcUpdateHighlightBody);
    engine::RegisterTargetRpc("TargetOnInteraction", &NPCCharacter::TargetOnInteractionBody);
    return true;
}();

// The strings are the names scene data uses for the enum values, so renaming one here breaks
// scenes that hold it.
const auto fields = engine::ComponentFields<NPCCharacter>("NPCCharacter")
    .Inherits<NPC>()
    .Enum<Character>("character", &NPCCharacter::character,
                     {{"player_alpha", Character::player_alpha},
                      {"player_ponpon", Character::player_ponpon},
                      {"player_emy", Character::player_emy},
                      {"player_tokoroa", Character::player_tokoroa},
                      {"player_pandaa", Character::player_pandaa},
                      {"player_appleMan", Character::player_appleMan},
                      {"player_hunter", Character::player_hunter},
                      {"player_mirai", Character::player_mirai},
                      {"player_boborot", Character::player_boborot},
                      {"player_lily", Character::player_lily},
                      {"unknown", Character::unknown}});

IUIManager* UI() { return GameManager::GetManager<IUIManager>(); }
DataManager* Data() { return GameManager::GetManager<DataManager>(); }

// Where the station's tips open, from its InfoPosition.
constexpr engine::Vector3 kTipOffset{0, -0.2f, 0};
// With InfoPosition at (4, 2, 0) the tip panel opens at (4, 1.8, 0) and the unlock tip at (3, 1.5,
// 0).
constexpr engine::Vector3 kUnlockTipOffset{-1, -0.5f, 0};

}  // namespace

void NPCCharacter::Init() {
    NPC::Init();
    std::vector<engine::SkeletonAnimation*> found;
    gameObject().GetComponentsInChildren<engine::SkeletonAnimation>(found, false);
    // Cleared before filling, so running Init again does not list a figure twice.
    skeletons.clear();
    for (engine::SkeletonAnimation* s : found) skeletons.push_back(engine::MakeRef(s));
}

// --- host -------------------------------------------------------------------------------------------

void NPCCharacter::UpdateHighlight() {
    NPC::UpdateHighlight();
    Broadcast("RpcUpdateHighlight", &NPCCharacter::RpcUpdateHighlightBody, !interactors.empty());
}

// Does not call the base version: the icon drop and the spoken line are left to the peer of the
// player who pressed, instead of being broadcast from here.
void NPCCharacter::OnInteraction(IPlayerObject& target) {
    engine::GameObject* playerGO = GameObjectOf(&target);
    if (!playerGO) return;
    if (!isServer()) {
        // No session: this peer is the player's own.
        if (!isClient()) TargetOnInteractionBody(playerGO);
        return;
    }
    auto* logic = GameManager::GetManager<LogicManager>();
    // A missing LogicManager is treated like a player without a connection and ends in the warning
    // below.
    const engine::NetworkConnectionPtr conn = ConnectionById(logic ? logic->GetPlayerConnection(&target) : kNoConnection);
    if (!conn) {
        engine::Log::Warning("NPCCharacter '{}': '{}' has no connection to press the station from", gameObject().name(),
                             playerGO->name());
        return;
    }
    // The player's peer may answer with one switch request for this use.
    if (IClientManager* client = IClientManager::Instance()) client->OfferUse(playerGO, &gameObject());
    // Sent after the offer is recorded, so the offer already stands when that peer's switch
    // request comes back.
    SendTarget(conn, "TargetOnInteraction", playerGO);
}

void NPCCharacter::ChangeCharacterInvoke(IPlayerObject* player) { OnChangeCharacter.Raise(this, player); }

// --- the figures ------------------------------------------------------------------------------------

void NPCCharacter::StandUp() {
    for (const auto& ref : skeletons) {
        engine::SkeletonAnimation* s = ref.get();
        engine::AnimationState* state = s ? s->state() : nullptr;
        if (!state) continue;
        // The result tells whether the rising animation exists. If it does, "select_idle" is
        // queued to loop after it; if not, the loop starts at once. A figure without "select_idle"
        // is left with whatever the first call set.
        const bool rising = state->SetAnimation(0, "into_select_idle", false) != nullptr;
        if (!s->HasAnimation("select_idle")) continue;
        if (rising) state->AddAnimation(0, "select_idle", true, 0);
        else state->SetAnimation(0, "select_idle", true);
    }
}

void NPCCharacter::Rest() {
    for (const auto& ref : skeletons) {
        engine::SkeletonAnimation* s = ref.get();
        engine::AnimationState* state = s ? s->state() : nullptr;
        if (!state) continue;
        // "rest" comes first and "idle" stands in for it; a figure with neither keeps its current
        // animation.
        if (s->HasAnimation("rest")) state->SetAnimation(0, "rest", true);
        else if (s->HasAnimation("idle")) state->SetAnimation(0, "idle", true);
    }
}

// --- every peer -------------------------------------------------------------------------------------

void NPCCharacter::RpcUpdateHighlightBody(bool isHighlight) {
    // True needs no work, as it is repeated while players come and go; only the last one leaving
    // resets the station, on every peer.
    if (!isHighlight) ResetStation();
}

void NPCCharacter::ResetStation() {
    // Closes everything a first press may have opened without checking what is open, because this
    // also runs on peers where nobody pressed.
    if (IUIManager* ui = UI()) {
        ui->CloseUIPanel(std::string(GlobalConstant::KeyPanelTip), this);
        ui->HideUnlockPlayerTip(this);
        ui->FruitCoreHide(std::string(KeyCoreCounter));
    }
    Rest();
    // Makes the next use on this peer a first press again.
    isSaying = false;
}

// --- the buyer's peer -------------------------------------------------------------------------------

void NPCCharacter::TargetOnInteractionBody(engine::GameObject* playerGO) {
    IPlayerObject* player = playerGO ? playerGO->GetComponent<IPlayerObject>() : nullptr;
    if (!player) return;  // gone on the way
    DataManager* data = Data();
    const PlayerDefine* row = data ? data->GetPlayerDefineByCharacter(character) : nullptr;
    // These checks come before any change, so a use that fails here leaves isSaying and the panels
    // as they were.
    if (!row) return;
    const bool unlocked = data->IsCharacterUnlock(character);
    const int price = row->UnlockPrice;
    IUIManager* ui = UI();

    if (!isSaying) {
        DropChatIcon();
        // On a guest the line shows on that guest only; when the pressing peer is the host,
        // ShowBubble also sends it to the guests.
        Say();
        isSaying = true;
        // Comes after Say because both set track 0: on a skeleton reached by both, the standing
        // animation must replace the talk.
        StandUp();
        // An unlocked character gets the tip panel, a locked one with a price the core counter,
        // and a locked one without a price neither. The unlock tip shows in all three cases.
        if (ui) {
            if (unlocked)
                ui->OpenUIPanel(std::string(GlobalConstant::KeyPanelTip), this, InfoPosition() + kTipOffset,
                                UIPanelData(player));
            else if (price > 0)
                ui->FruitCoreShow(std::string(KeyCoreCounter));
            ui->ShowUnlockPlayerTip(character, unlocked, price, this, InfoPosition() + kUnlockTipOffset);
        }
        return;
    }

    if (unlocked) {
        RequestChange(playerGO);
        return;
    }
    if (price <= 0) return;  // unlocked by progress only; the tip says how
    // Holding exactly the price is enough: at a price of 100, 99 is turned away and 100 goes on.
    // isSaying stays set after a refusal, so the next press tries the purchase again.
    if (data->Core() < price) {
        ShowBubble("chat_character_coreNotEnough", true);
        if (ui) ui->FruitCoreNotEnough();
        return;
    }
    if (ui) {
        // The window's callback may run after the station or the player object is gone, so it
        // holds references it can test, plus copies of the character and the price.
        engine::Ref<NPCCharacter> self(this);
        engine::Ref<engine::GameObject> buyer(playerGO);
        const Character bought = character;
        ui->OpenPopupWindow("menu_label_confirmUnlockCharacter", "",
                            [self, buyer, bought, price] {
                                DataManager* store = Data();
                                if (!store) return;
                                store->SetCharacterUnlock(bought);
                                // Only the switch depends on both objects still existing; the
                                // unlock before it and the payment after it go through regardless.
                                // The balance is read at that moment: 250 at a price of 100 leaves
                                // 150.
                                if (self && buyer) self->RequestChange(buyer.get());
                                store->SetCore(store->Core() - price);
                            },
                            0);
    }
    // Runs as soon as the window has been requested, or without any UI, so another press presents
    // the character again instead of opening a second window.
    ResetStation();
}

void NPCCharacter::RequestChange(engine::GameObject* playerGO) {
    if (IClientManager* client = IClientManager::Instance()) {
        // Passes the station along with the player, the same pair OnInteraction gave to OfferUse.
        client->CmdChangeCharacterInvoke(&gameObject(), playerGO);
        return;
    }
    // No session: this peer is the host.
    if (IPlayerObject* player = playerGO ? playerGO->GetComponent<IPlayerObject>() : nullptr)
        ChangeCharacterInvoke(player);
}

}  // namespace game
