// The tutorial scene on a host and a guest joined in memory: the host's doors
// and the guide's lines reach the guest, which decides nothing itself; with
// no players the opening never comes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/ui/UIText.h"
#include "hud/BeginnersGuide.h"
#include "hud/SpeechPanels.h"
#include "support/RangeSession.h"
#include "support/TwoPeers.h"

namespace {

using game::BeginnersGuide;

// Loads the Guide scene on both peers, starts the host, joins the guest, then pairs the two copies
// of the guide so a test can act on one and read the other. Reads and calls on a peer's objects
// mostly run inside OnHost or OnGuest, with peers.Step between them to carry the host's changes
// across.
class GuidePeers : public ::testing::Test {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadSceneOnBothPeers(peers, "Guide"));
        ASSERT_TRUE(peers.OnHost([&] { return peers.hostManager->StartHost(); }));
        ASSERT_NO_FATAL_FAILURE(testing_support::JoinTheGuest(peers));
        host = peers.OnHost([&] { return peers.host.FindObjectOfType<BeginnersGuide>(); });
        ASSERT_TRUE(host);
        const uint32_t id = host->netIdentity()->netId();
        // Matching by the host's netId makes both pointers name the same networked object. The
        // predicate assigns guest on every try, so it stays null until the spawn has reached the
        // guest.
        ASSERT_TRUE(peers.StepUntil([&] {
            return peers.OnGuest([&] {
                engine::NetworkIdentity* twin = peers.guestClient().FindSpawned(id);
                guest = twin ? twin->gameObject().GetComponent<BeginnersGuide>() : nullptr;
                return guest != nullptr;
            });
        }));
        peers.Step(5);
    }
    // Gives an empty string when the bubble is absent or hidden, so a line left over in a hidden
    // bubble does not count. The text comes from msg while chats[0] is active, otherwise from
    // msg2.
    std::string GuestSays() {
        return peers.OnGuest([&] {
            game::PanelChatByBeginnersGuide* bubble = guest->panelGuideBubble.get();
            if (!bubble || !bubble->gameObject().activeSelf()) return std::string();
            engine::UIText* text = bubble->chats[0]->activeSelf() ? bubble->msg.get() : bubble->msg2.get();
            return text ? text->text() : std::string();
        });
    }

    testing_support::TwoPeers peers;
    BeginnersGuide* host = nullptr;
    BeginnersGuide* guest = nullptr;
};

TEST_F(GuidePeers, TheHostsDoorsAndLinesReachTheGuest) {
    peers.Step(120);
    EXPECT_FALSE(peers.OnHost([&] { return host->isStart; })) << "with no players the opening never comes";
    EXPECT_FALSE(peers.OnHost([&] { return host->IsDoorOpen(0); }));
    EXPECT_FALSE(peers.OnGuest([&] { return guest->IsDoorOpen(0); })) << "every peer shuts its doors on start";

    peers.OnHost([&] {
        host->OpenDoor(0);
        host->ShowNpc(2, 11, true);
        host->ShowNpc(3, 3, "MainSkill", false);
    });
    peers.Step(80);
    EXPECT_TRUE(peers.OnGuest([&] { return guest->IsDoorOpen(0); }));
    // The whole translated line is compared, so a line still being typed out would fail here.
    EXPECT_EQ(GuestSays(), peers.OnGuest([] {
        return engine::World::Current()->Singleton<engine::Localization>().GetTranslation("guide_dialogue_3");
    }));
    EXPECT_TRUE(peers.OnGuest([&] { return guest->panelGuideBubble->chats[0]->activeSelf(); })) << "with its glyphs";
    // The spot is read from the guest's own scene, and the guide has to stand exactly on it.
    const engine::Vector3 spot = peers.OnGuest([&] { return guest->npcPositions.at(3)->transform().position(); });
    EXPECT_EQ(peers.OnGuest([&] { return guest->npc->transform().position(); }), spot);

    // The door call's body does nothing on the host, which acted before sending.
    peers.OnHost([&] { host->RpcCloseDoorBody(0); });
    EXPECT_TRUE(host->IsDoorOpen(0));
    peers.OnHost([&] { host->CloseDoor(0); });
    peers.Step(5);
    EXPECT_FALSE(peers.OnGuest([&] { return guest->IsDoorOpen(0); }));
}

}  // namespace
