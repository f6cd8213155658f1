/*
 * Drives a talking character: idle play, a speech bubble and a chat icon. The host decides and
 * broadcasts, and the Rpc bodies then change what each peer shows; without a session the same
 * bodies run directly. Speech goes from Say through ShowBubble to ShowBubbleFunction, which opens
 * the panel and starts the talk animation. The icon follows the highlight broadcasts, while
 * isBubbleAutoHide decides whether losing the last targeting player also closes the bubble.
 */
#include "props/NPC.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/RemoteCalls.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/TextRead.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/IUIManager.h"

namespace game {
namespace {

const bool registered = [] {
    engine::RegisterClientRpc("RpcUpdateHighlight", &NPC::RpcUpdateHighlightBody);
    engine::RegisterClientRpc("RpcOnInteraction", &NPC::RpcOnInteractionBody);
    engine::RegisterClientRpc("RpcShowBubble", &NPC::RpcShowBubbleBody);
    engine::RegisterClientRpc("RpcTryHideBubble", &NPC::RpcTryHideBubbleBody);
    return true;
}();

const auto fields = engine::ComponentFields<NPC>("NPC")
    .Inherits<InteractiveObject>()
    .Vec3("iconChatOffset", &NPC::iconChatOffset)
    .NameList("conversationList", &NPC::conversationList, "term");

IUIManager* UI() { return GameManager::GetManager<IUIManager>(); }

// Qualified: a derived class may declare a call of the same name.
constexpr std::string_view kRpcUpdateHighlight = "NPC.RpcUpdateHighlight";

}  // namespace

void NPC::Awake() { skeleton = engine::MakeRef(GetComponent<engine::SkeletonAnimation>()); }

void NPC::Update() {
    InteractiveObject::Update();
    engine::SkeletonAnimation* s = skeleton.get();
    engine::AnimationState* state = s ? s->state() : nullptr;
    if (!state) return;
    const engine::TrackEntryPtr current = state->GetCurrent(0);
    // Only a skeleton now in "idle" goes on, so a talk or a free action already playing is not cut
    // short.
    if (!current || current->IsEmptyAnimation() || current->animationName() != "idle") return;
    // The chance grows with the frame time, which keeps the rate independent of the frame rate: at
    // 0.02 s a frame it is 0.002, and 50 such frames a second give 0.1 per second.
    if (world().random().value() >= engine::Time::deltaTime() * 0.1f || !s->HasAnimation("free_action")) return;
    state->SetAnimation(0, "free_action", false);
    // Queues the loop behind the single play; without it "idle" would not become current again and
    // the check above would block further free actions.
    state->AddAnimation(0, "idle", true, 0);
}

// --- highlighting and use (host) ---------------------------------------------------------------

void NPC::UpdateHighlight() {
    InteractiveObject::UpdateHighlight();
    const bool isHighlight = !interactors.empty();
    // The flag stays set after the close, so a later call with nobody targeting broadcasts the
    // close again.
    if (!isHighlight && isBubbleAutoHide) Broadcast("RpcTryHideBubble", &NPC::RpcTryHideBubbleBody);
    Broadcast(kRpcUpdateHighlight, &NPC::RpcUpdateHighlightBody, isHighlight);
}

void NPC::OnInteraction(IPlayerObject&) {
    Broadcast("RpcOnInteraction", &NPC::RpcOnInteractionBody);
    Say();
}

void NPC::TryHideBubble() {
    if (isBubbleAutoHide) Broadcast("RpcTryHideBubble", &NPC::RpcTryHideBubbleBody);
}

// --- speech ---------------------------------------------------------------------------------------

void NPC::Say() {
    // An empty list has no index to draw, so it ends here before the random pick.
    if (conversationList.empty()) return;
    const int i = world().random().Range(0, int(conversationList.size()));
    ShowBubble(conversationList[size_t(i)], true);
}

void NPC::ShowBubble(const std::string& term, bool autoHide) {
    // Set only on the peer that calls ShowBubble; RpcShowBubbleBody does not carry it, so the
    // host's own copy decides the later broadcasts.
    isBubbleAutoHide = autoHide;
    ShowBubbleFunction(term);
    if (isServer()) SendRpc("RpcShowBubble", term);
}

void NPC::ShowBubbleFunction(const std::string& term) {
    if (IUIManager* ui = UI()) {
        const std::string key(GlobalConstant::KeyPanelBubbleChat);
        // The panel is keyed by this NPC, so its previous bubble is closed before the new line
        // opens.
        ui->CloseUIPanel(key, this);
        // The bubble reads its text as it opens, so the source may go afterwards.
        const TextReadLocalised text(term);
        ui->OpenUIPanel(key, this, InfoPosition(), UIPanelData(static_cast<const ITextRead*>(&text)));
    }
    engine::SkeletonAnimation* s = skeleton.get();
    engine::AnimationState* state = s ? s->state() : nullptr;
    if (!state) return;
    // "talk" is preferred and "speak" is the fallback; with neither, the bubble still shows and
    // the current animation runs on.
    const char* talk = s->HasAnimation("talk") ? "talk" : s->HasAnimation("speak") ? "speak" : nullptr;
    if (!talk) return;
    state->SetAnimation(0, talk, false);
    state->AddAnimation(0, "idle", true, 0);
}

// --- the chat icon ----------------------------------------------------------------------------------

bool NPC::HasChatIcon() const {
    // A pooled icon deactivated by others (a scene load) is no longer ours.
    return iconChat && iconChat->activeSelf();
}

void NPC::DropChatIcon() {
    if (HasChatIcon()) iconChat->SetActive(false);
    // Forgotten even when already inactive, so this NPC keeps no hold on an object the pool may
    // hand out again.
    iconChat = {};
}

// --- remote-call bodies -----------------------------------------------------------------------------

void NPC::RpcUpdateHighlightBody(bool isHighlight) {
    if (!isHighlight) {
        DropChatIcon();
        return;
    }
    // The host repeats true whenever the targeting players change; an icon already shown is kept
    // instead of taking a second one from the pool.
    if (HasChatIcon()) return;
    PoolManager* pool = PoolManager::SharedInstance();
    engine::GameObject* icon = pool ? pool->GetEntity(GlobalConstant::KeyIconChat) : nullptr;
    // With no pool or no icon the reference stays empty, and the next true call tries again.
    iconChat = engine::MakeRef(icon);
    if (icon) icon->transform().SetPosition(InfoPosition() + iconChatOffset);
}

void NPC::RpcOnInteractionBody() { DropChatIcon(); }

void NPC::RpcShowBubbleBody(const std::string& term) {
    if (isServer()) return;
    ShowBubbleFunction(term);
}

void NPC::RpcTryHideBubbleBody() {
    if (IUIManager* ui = UI()) ui->CloseUIPanel(std::string(GlobalConstant::KeyPanelBubbleChat), this);
}

}  // namespace game
