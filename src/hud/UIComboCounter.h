#pragma once
// Counts kills that follow each other closely and, when the chain breaks,
// pays the run's players a coin bonus that grows with its length. Every peer
// counts and shows the chain (the guest hears deaths through the host's
// relay); only the host pays, and the coins reach the guest as any coin
// change does. One overlay per peer, from "UI/UIComboCounter".

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"

namespace engine {
class GameObject;
class UIText;
}  // namespace engine

namespace game {

class UIComboCounter : public engine::Component {
public:
    engine::Ref<engine::GameObject> comboUI;    // shown from the second kill of a chain
    engine::Ref<engine::GameObject> addCoinUI;  // the bonus, when a chain pays
    engine::Ref<engine::UIText> comboCount;
    engine::Ref<engine::UIText> coinCount;
    float endTime = 4;  // seconds of game time without a kill that end the chain
    float timer = 0;
    int count = 0;

    // Coins for a chain of n kills.
    static int GetCoin(int n);

    // Hooks: Awake subscribes the game's events (held until destroyed);
    // OnEnable hides both displays; Update runs the chain's clock on game time.
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void CountPlus();
    void CountEnd();

    void OnCreatureDeadBefore(const CreatureDeadBeforeEvent& e);
    void OnGamePrepair(const GamePrepairEvent&);
    void OnGameEnd(const GameEndEvent&);

private:
    EventDispatcher::Subscription onDeadBefore_, onPrepair_, onEnd_;
};

}  // namespace game
