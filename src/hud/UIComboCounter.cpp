/*
 * Keeps a kill chain alive with a clock and turns its length into coins. A qualifying death
 * reaches CountPlus, which restarts the clock; Update lets it run and calls CountEnd once endTime
 * passes, which pays and swaps the chain display for the bonus. Both count and timer are shared by
 * these steps, and a count of 0 means that no chain is running.
 */
#include "hud/UIComboCounter.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/UILayout.h"
#include "engine/ui/UIText.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/INetworkManager.h"

namespace game {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

int UIComboCounter::GetCoin(int n) {
    static constexpr int kTable[] = {0, 0, 2, 4, 6, 8, 12, 16, 20, 24};
    if (n < 0) return 0;
    if (n < 10) return kTable[n];
    // Every nine kills are worth 24 coins and the remainder is looked up again. For 20 kills, 20 %
    // 9 is 2 and 20 / 9 is 2, so 2 + 48 = 50. The remainder is at most 8, so the recursion goes
    // one level deep.
    return GetCoin(n % 9) + n / 9 * 24;
}

void UIComboCounter::Awake() {
    // Subscribed here and not in OnEnable, because OnGameEnd switches this object off and
    // OnGamePrepair must still be heard to switch it on again.
    EventDispatcher& d = EventDispatcher::Instance();
    onDeadBefore_ = d.AddListener(this, &UIComboCounter::OnCreatureDeadBefore);
    onPrepair_ = d.AddListener(this, &UIComboCounter::OnGamePrepair);
    onEnd_ = d.AddListener(this, &UIComboCounter::OnGameEnd);
}

void UIComboCounter::OnEnable() {
    SetShown(comboUI, false);
    SetShown(addCoinUI, false);
}

void UIComboCounter::Update() {
    if (count <= 0) return;
    timer += engine::Time::deltaTime();
    if (timer > endTime) CountEnd();
}

void UIComboCounter::OnCreatureDeadBefore(const CreatureDeadBeforeEvent& e) {
    // Any side's kill counts; minions and removals do not.
    auto* logic = GameManager::GetManager<LogicManager>();
    // Without a LogicManager the run is taken as no boss rush, and a kill whose creature is null
    // still counts.
    if ((logic && logic->IsBossRush()) || !e.isKilled || (e.creature && e.creature->IsMinion())) return;
    CountPlus();
}

void UIComboCounter::CountPlus() {
    timer = 0;
    ++count;
    if (comboCount) comboCount->SetText(std::to_string(count));
    if (count >= 2) {
        // The previous chain's bonus stays up through a first kill and gives way at the second,
        // when the new chain is shown.
        SetShown(addCoinUI, false);
        // Hidden and shown again, so its appearance starts over with every kill.
        SetShown(comboUI, false);
        SetShown(comboUI, true);
    }
}

void UIComboCounter::CountEnd() {
    const int coins = GetCoin(count);
    // Cleared after the coins are worked out and before the early return, so Update stops the
    // clock and a chain cannot pay twice. A single kill is worth 0 and ends here without touching
    // the displays.
    count = 0;
    if (coins <= 0) return;
    auto* logic = GameManager::GetManager<LogicManager>();
    const auto players = logic ? logic->GetPlayerCreatures() : std::vector<IPlayerObject*>{};
    // The host decides coins; a guest's own payment would count twice.
    if (!IsNetworkGuest() && !players.empty()) {
        // Integer division drops the remainder: 8 coins among 3 players give 2 each.
        const int share = coins / static_cast<int>(logic->GetPlayers().size());
        for (IPlayerObject* p : players) p->SetCoin(p->Coin() + share);
    }
    if (coinCount) coinCount->SetText("+" + std::to_string(coins));
    SetShown(comboUI, false);
    SetShown(addCoinUI, true);
}

void UIComboCounter::OnGamePrepair(const GamePrepairEvent&) {
    count = 0;
    gameObject().SetActive(true);
}

void UIComboCounter::OnGameEnd(const GameEndEvent&) {
    count = 0;
    gameObject().SetActive(false);
}

namespace {

const engine::UILayoutRegistration comboCounter("UI/UIComboCounter", [](engine::UILayout& layout) {
    auto* counter = layout.root().AddComponent<UIComboCounter>();
    counter->comboUI = layout.FindObjectRef("Combo");
    counter->addCoinUI = layout.FindObjectRef("AddCoin");
    counter->comboCount = layout.FindRef<engine::UIText>("Combo/Count");
    counter->coinCount = layout.FindRef<engine::UIText>("AddCoin/Coins");
});

}  // namespace
}  // namespace game
