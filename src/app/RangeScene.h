#pragma once
// The parts of "WeaponRange" (content/scenes/test/WeaponRange.json) that are
// the app's own: a room where alpha and ponpon try the first weapons on
// training dummies, take and sell floor weapons, pay at three pads, take
// relics and on-hit cards, and try them on a pen of Forest enemies.
// Their fields are in AppFields.cpp.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "loot/InteractiveObject.h"

namespace game {
class PlayerObject;
class UIBossHp;
}

namespace app {

// The range's run logic. On every peer it hands keyboard and mouse to input
// player 0 (joysticks are placed one per input player as they come). On the
// host it creates alpha for player 0 and, unless the session waits for a
// network guest, ponpon for player 1 on this machine; each guest connection
// gets ponpon of its own, and the other players' views are sent again for
// it (it joined after their first broadcasts). It brings each dead dummy back where it stood
// `reviveDelay` seconds later, and the coin key ("C")
// gives every local player `coinGift` coins. On every peer, a living dummy
// that carries HpBarAddon has its bar.
class RangeKeeper : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> dummies;
    float reviveDelay = 3;
    engine::Vector3 spawn1{-6, 0.6f, 0};
    engine::Vector3 spawn2{-6, -0.8f, 0};
    int coinGift = 10;

    void Start() override;
    void Update() override;

    // Host: the players of this range, first created first.
    std::vector<game::PlayerObject*> Players() const;

private:
    struct Stand {
        engine::Vector3 at;
        float deadFor = 0;
    };
    void CreatePlayers();
    void GiveGuestsPlayers();
    void ReviveDummies();
    void CoinKey();
    void ShowDummyBars();
    std::vector<Stand> stands_;
    std::vector<engine::Ref<game::UIBossHp>> bars_;  // by dummy
    std::vector<std::pair<int, engine::Ref<engine::GameObject>>> guests_;
    bool created_ = false;
};

// A pay pad: a usable object that charges the player who presses on it
// `amount` coins ("Coin"), health ("Hp") or maximum health ("HpMax")
// through the player's payments, which play their own feedback. While a
// player targets it, every peer shows its price tag and the use hint.
class RangePayPad : public game::InteractiveObject {
public:
    std::string pay = "Coin";
    int amount = 5;
    int paid = 0;  // payments taken (host)

    void OnInteractionStart(game::IPlayerObject& target) override;
    void UpdateHighlight() override;
    // Every peer: the panels for the nearest player targeting it (none: closed).
    void RpcShowPanelsBody(engine::GameObject* player);
};

// A place on the range's floor where the host lays the weapon-buff card of
// `card` (a Key of the weapon-buff table) as floor loot, once the session
// runs, so that a guest sees it too.
class RangeCardSpot : public engine::Component {
public:
    std::string card;
    engine::Ref<engine::GameObject> laid;  // host: the card item made here

    void Update() override;

private:
    bool done_ = false;
};

}  // namespace app
