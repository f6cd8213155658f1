// The automatic player in the network lobby (the "LANGame" scene, which the
// mode window's network choice loads): as host, or as a guest that joins the
// first room found or types the host's address.

#include <fmt/format.h>

#include "autoplay/AutoPlayer.h"
#include "autoplay/KeyboardMouse.h"
#include "autoplay/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Controller.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/ILANGameNetworkReceiver.h"
#include "ui/HBButton.h"
#include "ui/UILANGame.h"
#include "ui/UILANHost.h"
#include "ui/UILANJoin.h"
#include "ui/UILANJoinIPInput.h"
#include "ui/UIManager.h"
#include "ui/UIPlayerSelect.h"

namespace autoplay {

namespace Pad = engine::JoystickElement;

namespace {

constexpr const char* kLobbyScene = "LANGame";

std::string SceneName(engine::World& world) { return world.scenes().GetActiveScene().name; }

bool Shows(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }

// Turns a position in a button list into that button's own index, or -1 when the position is out
// of range or the entry is empty.
template <class B>
int IndexAt(const std::vector<engine::Ref<B>>& buttons, int at) {
    return at >= 0 && at < int(buttons.size()) && buttons[size_t(at)] ? buttons[size_t(at)]->Index() : -1;
}

}  // namespace

// Takes at most one step per call and works out from the screen where it stands, so it keeps no
// step counter. The order of the checks matters: the character selection ends the lobby, an open
// panel goes before the menu behind it, and the menu gets input only as the top window.
void AutoPlayer::PlayLobby() {
    place_ = "lobby";
    if (Shown<game::UIPlayerSelect>(game::GlobalConstant::KeyUIPlayerSelect)) return EnterPhase(Phase::Select, nullptr);
    game::UILANGame* lan = SceneName(world_) == kLobbyScene ? world_.FindObjectOfType<game::UILANGame>() : nullptr;
    if (!lan) {
        doing_ = "waiting for the lobby";
        return;
    }
    // back() needs at least one phase in the record already; on an empty list it is undefined.
    if (record_.phases.back() != "lobby") EnterPhase(Phase::Lobby, "lobby");
    if (Shows(lan->hostPanel.get())) return PlayLobbyHost();
    if (Shows(lan->joinPanel.get())) return PlayLobbyJoin();
    auto* ui = game::GameManager::GetManager<game::UIManager>();
    if (!ui || ui->TopUI() != lan) {
        doing_ = "waiting for the lobby's menu to take input";
        return;
    }
    const bool host = options_.lobby == "host";
    doing_ = host ? "choosing to host" : "choosing to join";
    const int want = host ? game::UILANGame::Host : game::UILANGame::Join;
    if (IndexAt(lan->buttons, lan->index) == want) return Tap(Pad::A);
    // One step towards the wanted button. The direction compares the button's index with the
    // current list position, so it relies on the buttons lying in the order of their indexes.
    Pulse(Pad::LeftStickX, want > lan->index ? 1.0f : -1.0f);
}

// The same panel serves both sides: a guest that has joined only waits, while the host presses A
// once the receiver reports ready. A missing receiver counts as not ready.
void AutoPlayer::PlayLobbyHost() {
    place_ = game::IsNetworkGuest() ? "lobby, joined" : "lobby's host panel";
    game::ILANGameNetworkReceiver* receiver = game::ILANGameNetworkReceiver::Instance();
    if (game::IsNetworkGuest()) {
        doing_ = "waiting for the host to start";
        return;
    }
    if (!receiver || !receiver->IsReady()) {
        doing_ = "waiting for the guest to join";
        return;
    }
    doing_ = "starting the selection";
    Tap(Pad::A, 2, 60);
}

// The lobby option selects the route: "search" joins a room found on the search page, and any
// value that reaches this other than that is taken as the address to type.
void AutoPlayer::PlayLobbyJoin() {
    game::UILANGame* lan = world_.FindObjectOfType<game::UILANGame>();
    game::UILANJoin* join = lan ? lan->joinPanel.get() : nullptr;
    if (!join) return;
    const bool search = options_.lobby == "search";
    place_ = join->isIpPage ? "lobby's address page" : "lobby's search page";
    // No input goes out while an attempt to join is running.
    if (join->tryJoining) {
        doing_ = "joining";
        return;
    }
    // The selected button, or null when the index lies outside the list.
    const auto current = [&]() -> const game::HBButton* {
        return join->index >= 0 && join->index < int(join->buttons.size()) ? join->buttons[size_t(join->index)].get()
                                                                            : nullptr;
    };
    // Moves the selection one step towards the target and leaves the rest to later calls. From
    // index 2 to a target at 0 it pushes up. A target that is not in the list counts as -1 and so
    // also pushes up. Callers first check that the target is not selected, since an equal index
    // would push down.
    const auto stepTo = [&](const game::HBButton* target) {
        int at = -1;
        for (size_t i = 0; i < join->buttons.size(); ++i)
            if (join->buttons[i].get() == target) at = int(i);
        // Up (positive) steps back through the page's list.
        Pulse(Pad::LeftStickY, at < join->index ? 1.0f : -1.0f);
    };
    if (search) {
        // The address button works both ways: it is pressed here to leave the address page and
        // further down to open it.
        if (join->isIpPage) {
            doing_ = "going back to the search page";
            if (current() != join->ipButton.get()) return stepTo(join->ipButton.get());
            return Tap(Pad::A);
        }
        // A negative index means that no room is selected yet, so there is nothing to join.
        if (join->roomIndex < 0) {
            doing_ = "searching for a room";
            return;
        }
        doing_ = "joining the room found";
        if (current() != join->joinButton.get()) return stepTo(join->joinButton.get());
        return Tap(Pad::A, 2, 30);
    }
    if (!join->isIpPage) {
        doing_ = "opening the address page";
        if (current() != join->ipButton.get()) return stepTo(join->ipButton.get());
        return Tap(Pad::A);
    }
    const std::string typed = join->ipInput ? join->ipInput->Text() : std::string();
    // The field's own text tells how far the typing has come. With "abc" wanted and "ab" in the
    // field, the prefix check passes and substr(2, 1) sends "c"; once both are equal the code goes
    // on to the join button.
    if (typed != options_.lobby) {
        // A character at a time, as a person types.
        doing_ = fmt::format("typing {}", options_.lobby);
        if (current() != join->ipInput.get()) return stepTo(join->ipInput.get());
        // Typing only appends, so a field holding anything but the beginning of the address can't
        // be completed. An empty field passes, being a prefix of every text.
        if (options_.lobby.rfind(typed, 0) != 0) {
            doing_ = fmt::format("typing {}, but the field holds {}", options_.lobby, typed);
            return;
        }
        // Made on first use, because constructing it may start SDL's event queue.
        if (!typist_) typist_ = std::make_unique<KeyboardMouse>();
        typist_->Type(options_.lobby.substr(typed.size(), 1));
        // The event waits in SDL's queue until the frame loop reads it. Another step before that
        // would find the old text and type the same character twice.
        restFrames_ = 6;
        return;
    }
    doing_ = fmt::format("joining {}", typed);
    if (current() != join->joinButton.get()) return stepTo(join->joinButton.get());
    Tap(Pad::A, 2, 30);
}

}  // namespace autoplay
