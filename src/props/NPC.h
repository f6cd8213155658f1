#pragma once
// The base of every talking character in the hub and in rooms. It is a
// usable object: used, it says one of its lines in a speech bubble above its
// head; while any player targets it a chat icon floats over it; standing
// idle it now and then plays a short free action, and it plays its talk
// animation as it speaks.
//
// The rules run on the host like every usable object's. What the other peer
// must see travels by four broadcasts of this class: the chat icon, its drop
// on use, the line said and the closing of an auto-hiding bubble. A line
// said on a guest (ShowBubble called there) shows on that guest only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "loot/InteractiveObject.h"

namespace engine {
class GameObject;
class SkeletonAnimation;
}  // namespace engine

namespace game {

class NPC : public InteractiveObject {
public:
    // --- set in the scene ---------------------------------------------------------
    engine::Vector3 iconChatOffset;  // of the chat icon from InfoPosition
    std::vector<std::string> conversationList;  // terms of the lines said when used

    // The chat icon shown over this NPC on this peer, or none.
    engine::Ref<engine::GameObject> iconChat;
    // The NPC's own skeleton (on its object, not its children), taken on creation.
    engine::Ref<engine::SkeletonAnimation> skeleton;
    // Whether the bubble now shown closes as soon as nobody targets the NPC.
    bool isBubbleAutoHide = false;

    // Creation, every peer: takes `skeleton`.
    void Awake() override;
    // Every frame, every peer: the base's sorting, then now and then a free
    // action while the skeleton stands idle (once in ten seconds on average).
    void Update() override;

    // Host, whenever the set or order of targeting players changes: the
    // base's focus and outline, the auto-hiding bubble closed when nobody is
    // left, and the chat icon on every peer.
    void UpdateHighlight() override;
    // Host: every peer drops the chat icon, then a line is said.
    void OnInteraction(IPlayerObject& target) override;

    // Says a random line of conversationList, auto-hiding; nothing for an empty list.
    virtual void Say();
    // Shows the term in the bubble on this peer; the host shows it on every guest too.
    virtual void ShowBubble(const std::string& term, bool autoHide);
    // Host: closes the bubble on every peer if it auto-hides.
    void TryHideBubble();

    // Whether this peer shows a chat icon over the NPC.
    bool HasChatIcon() const;

    // --- remote-call bodies (every peer) -----------------------------------------------------
    void RpcUpdateHighlightBody(bool isHighlight);
    void RpcOnInteractionBody();
    // The host skips it: it showed the bubble before sending.
    void RpcShowBubbleBody(const std::string& term);
    void RpcTryHideBubbleBody();

protected:
    // The bubble with the term's translation over this NPC, on this peer
    // only, and the talk animation.
    void ShowBubbleFunction(const std::string& term);
    // Deactivates the chat icon (back to its pool) and forgets it.
    void DropChatIcon();
    // Host: sends the broadcast `call` (a call of NPC or a derived class,
    // named as RemoteCalls takes it); without a session runs `body` here.
    template <class C, class... A>
    void Broadcast(std::string_view call, void (C::*body)(A...), const std::decay_t<A>&... args) {
        if (isServer()) SendRpc(call, args...);
        else if (!isClient()) (static_cast<C*>(this)->*body)(args...);
    }
};

}  // namespace game
