/*
 * Listens to game events and turns them into achievements or progress on them. Init creates the
 * platform object and subscribes the handlers; Release unsubscribes them. The handlers decide
 * which achievement an event earns, and their calls go through the Make methods, which hand the
 * platform the enum value's name as text. Progress is passed on either as an amount to add or as a
 * total to reach; no counts are kept here.
 */
#include "frame/services/AchievementManager.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/StatisticManager.h"
#include "frame/events/EventDispatcher.h"
#include "frame/ports/IClientManager.h"

namespace game {
namespace {
const ManagerClasses::Registration reg("AchievementManager", [] { return std::make_unique<AchievementManager>(); });

using A = AchievementType;

// Creature keys whose death adds one to a counter.
constexpr std::array<std::pair<std::string_view, A>, 6> kKillCounters{{
    {"monster_ahpple", A::kill_apple_100},
    {"monster_ahppleLeader", A::kill_apple_100},
    {"monster_pearYellow", A::kill_pear_100},
    {"monster_pearGreen", A::kill_pear_100},
    {"monster_whatmelon", A::kill_melon_100},
    {"monster_whatmelonMelee", A::kill_melon_100},
}};

// Boss keys whose death makes an achievement at once.
constexpr std::array<std::pair<std::string_view, A>, 10> kBosses{{
    {"monster_melonTowser", A::kill_boss_towser},
    {"monster_angryCactus", A::kill_boss_cactus},
    {"monster_cakebase", A::kill_boss_cake},
    {"monster_bbSpider", A::kill_boss_spider},
    {"monster_pearGod", A::kill_boss_pearGod},
    {"monster_treeMom", A::kill_boss_treeMom},
    {"monster_mrGrapes", A::kill_boss_mrGrapes},
    {"monster_durianKing", A::kill_boss_durian},
    {"monster_bananaGhost", A::kill_boss_ghost},
    {"monster_hydraViper", A::kill_boss_threeSnake},
}};

// The finish achievement of each character; player_lily has none.
constexpr std::array<std::pair<Character, A>, 9> kCharacterClears{{
    {Character::player_alpha, A::clear_alpha},
    {Character::player_ponpon, A::clear_ponpon},
    {Character::player_tokoroa, A::clear_tokoroa},
    {Character::player_emy, A::clear_emy},
    {Character::player_pandaa, A::clear_pandaa},
    {Character::player_appleMan, A::clear_appleMan},
    {Character::player_hunter, A::clear_hunter},
    {Character::player_mirai, A::clear_mirai},
    {Character::player_boborot, A::clear_boborot},
}};

}  // namespace

// The platform object is created before the first listener is added, so a handler never runs
// without it.
void AchievementManager::Init() {
    otherPlatform = std::make_unique<OtherPlatform>();
    auto& events = EventDispatcher::Instance();
    events.AddListener(this, &AchievementManager::OnCreatureDeadBefore);
    events.AddListener(this, &AchievementManager::OnGameOver);
    events.AddListener(this, &AchievementManager::OnGameClear);
    events.AddListener(this, &AchievementManager::OnRevivePartnerEvent);
    events.AddListener(this, &AchievementManager::OnLootRandomChest);
    events.AddListener(this, &AchievementManager::OnUnloackItem);
    events.AddListener(this, &AchievementManager::OnPlayerLootGold);
}

// Must mirror Init listener for listener: the dispatcher was given this object's address, and a
// handler left behind could be called after the manager is destroyed. The platform object stays,
// so queries still work afterwards.
void AchievementManager::Release() {
    auto& events = EventDispatcher::Instance();
    events.RemoveListener(this, &AchievementManager::OnCreatureDeadBefore);
    events.RemoveListener(this, &AchievementManager::OnGameOver);
    events.RemoveListener(this, &AchievementManager::OnGameClear);
    events.RemoveListener(this, &AchievementManager::OnRevivePartnerEvent);
    events.RemoveListener(this, &AchievementManager::OnLootRandomChest);
    events.RemoveListener(this, &AchievementManager::OnUnloackItem);
    events.RemoveListener(this, &AchievementManager::OnPlayerLootGold);
}

// Before Init there is no platform object: this then answers false, progress reads 0, and the Make
// and Reset calls are dropped.
bool AchievementManager::GetAchievement(AchievementType type) const {
    return otherPlatform && otherPlatform->GetAchievement(EnumToString(type));
}

uint32_t AchievementManager::GetAchievementProgress(AchievementType type) const {
    return otherPlatform ? otherPlatform->GetAchievementProgress(EnumToString(type)) : 0;
}

void AchievementManager::MakeAchievement(AchievementType type) {
    if (otherPlatform) otherPlatform->MakeAchievement(EnumToString(type));
}

void AchievementManager::MakeAchievementProgressAdd(AchievementType type, uint32_t increaseValue) {
    if (otherPlatform) otherPlatform->MakeAchievementProgressAdd(EnumToString(type), increaseValue);
}

void AchievementManager::MakeAchievementProgressTo(AchievementType type, uint32_t targetValue) {
    if (otherPlatform) otherPlatform->MakeAchievementProgressTo(EnumToString(type), targetValue);
}

void AchievementManager::ResetAllAchievement() {
    if (otherPlatform) otherPlatform->ResetAllAchievement();
}

// Runs for every creature death, so a key in neither table simply falls through. Two keys can feed
// one counter: an ahpple and an ahppleLeader together add 2 to kill_apple_100. A new creature
// needs only a row in the right table.
void AchievementManager::OnCreatureDeadBefore(CreatureDeadBeforeEvent& e) {
    if (!e.creature) return;
    const std::string& key = e.creature->Key();
    for (const auto& [k, type] : kKillCounters)
        if (k == key) MakeAchievementProgressAdd(type, 1);
    for (const auto& [k, type] : kBosses)
        if (k == key) MakeAchievement(type);
}

void AchievementManager::OnGameOver(GameOverEvent&) {
    MakeAchievement(A::dead_first_time);
    MakeAchievementProgressAdd(A::dead_10_times, 1);
}

void AchievementManager::OnGameClear(GameFinishEvent& e) {
    // A boss-rush finish earns nothing here, not even the character, duo or coin achievements.
    if (e.isBossRush) return;
    // The hard-mode tests are separate and add up: degree 7 makes the achievements for 3 and 6 but
    // not 10, while degrees 1 and 2 make neither the normal nor a hard one.
    if (e.hardModeDegree < 1) MakeAchievement(A::clear_normal_mode);
    if (e.hardModeDegree >= 3) MakeAchievement(A::clear_hard_mode_3);
    if (e.hardModeDegree >= 6) MakeAchievement(A::clear_hard_mode_6);
    if (e.hardModeDegree >= 10) MakeAchievement(A::clear_hard_mode_10);
    // The character list may be absent. Each listed character with a row in the table earns its
    // own achievement, whoever played it; one without a row, such as player_lily, is passed over.
    if (e.characters)
        for (Character c : *e.characters)
            for (const auto& [character, type] : kCharacterClears)
                if (character == c) MakeAchievement(type);
    if (e.teamSize == 2) MakeAchievement(A::clear_duo);

    // The local player's coins against the coins picked up in the run. A peer
    // whose player is in no slot (it left, or was never set up) has no coins
    // to compare and makes nothing.
    IClientManager* client = IClientManager::Instance();
    auto* logic = GameManager::GetManager<LogicManager>();
    auto* stats = GameManager::GetManager<StatisticManager>();
    IPlayerObject* local = client ? client->player() : nullptr;
    // The coin check comes last because it leaves the method early; an achievement tested below it
    // would be missed on peers without a local player.
    if (!local || !logic || !stats) return;
    // The local creature counts only if it is found in a slot, compared by address. With 250 coins
    // picked up in the run, holding 250 or more earns the achievement and 249 does not.
    for (const auto& slot : logic->GetPlayers())
        if (slot && slot->Creature() == local) {
            if (local->Coin() >= stats->onceGold) MakeAchievement(A::keep_all_money);
            return;
        }
}

void AchievementManager::OnRevivePartnerEvent(RevivePartnerEvent&) { MakeAchievementProgressAdd(A::dead_medic_master, 1); }

void AchievementManager::OnLootRandomChest(LootRandomChestEvent&) { MakeAchievementProgressAdd(A::loot_random_chest, 1); }

// Sends the current totals, not a step of one, so a repeated or missed unlock event cannot make
// the count drift. The same weapon total serves both the 40 and the 80 goal. Totals are clamped at
// 0 before the cast, since -1 as an unsigned value would become 4294967295.
void AchievementManager::OnUnloackItem(UnlockItemEvent&) {
    auto* data = GameManager::GetManager<DataManager>();
    if (!data) return;
    const auto weapons = static_cast<uint32_t>(std::max(data->GetManualWeaponUnlockCount(), 0));
    MakeAchievementProgressTo(A::unlock_weapon_40, weapons);
    MakeAchievementProgressTo(A::unlock_weapon_80, weapons);
    MakeAchievementProgressTo(A::unlock_enemy_all, static_cast<uint32_t>(std::max(data->GetManualCreatureUnlockCount(), 0)));
}

// Gold that comes from a player is left out, so coins passed between partners do not count again.
// The test for more than 0 also keeps a negative amount from turning into a huge unsigned one in
// the cast.
void AchievementManager::OnPlayerLootGold(PlayerLootGoldEvent& e) {
    if (!e.isFromPlayer && e.gold > 0) MakeAchievementProgressAdd(A::loot_money_10000, static_cast<uint32_t>(e.gold));
}

}  // namespace game
