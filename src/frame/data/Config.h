#pragma once
// The static game tables, read once from the packed table file "Config":
// 13 lists of records in file order and eight indexes through which the rest
// of the game looks rows up. Never changed after loading; records are shared
// by reference and read-only.
//
// File format (little-endian): the text "TABTOY" (int32 length, bytes), the
// int32 version 2, then tagged values until fewer than 4 bytes remain. A tag
// is (type code << 16) + field index; at the top level every tag is a row of
// table k (type 10, index k): int32 byte length, then the row's own tagged
// fields. Fields a row does not carry keep their defaults.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frame/data/ConfigDefines.h"

namespace game {

// The table reader's logger: the lookups send their failure lines here. The
// game attaches no target, so a missing row is silent.
struct TableReaderLogger {
    std::vector<std::function<void(std::string_view)>> targets;
    void Error(std::string_view line) const {
        for (const auto& t : targets) t(line);
    }
};

class Config {
public:
    Config() = default;
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    // Reads a whole table file. Nothing when the data is malformed (a value or
    // row crossing its bound, an unknown type code) or an index key repeats;
    // the reason goes to *error. A wrong header is logged ("Can't load
    // config.") and reading goes on.
    static std::unique_ptr<Config> Load(std::string_view bytes, std::string* error = nullptr);
    // Whether the data starts with the table file's header and version.
    static bool HasValidHeader(std::string_view bytes);

    TableReaderLogger TableLogger;

    std::vector<PlayerDefine> Player;
    std::vector<PlayerTalentDefine> PlayerTalent;
    std::vector<EnemyDefine> Enemy;
    std::vector<ItemDefine> Item;
    std::vector<WeaponDefine> Weapon;
    std::vector<WeaponBuffDefine> WeaponBuff;
    std::vector<RoomSceneDefine> RoomScene;
    std::vector<PetDefine> Pet;
    std::vector<AchievementDefine> Achievement;
    std::vector<ColosseumBuffDefine> ColosseumBuff;
    std::vector<ColosseumEnemyDefine> ColosseumEnemy;
    std::vector<ColosseumEnemyGroupDefine> ColosseumEnemyGroup;
    std::vector<BossRushDefine> BossRush;

    // The indexed record; when there is none, `def` if given, else a line to
    // the table logger and nothing.
    const PlayerDefine* GetPlayerByCharacter(game::Character character, const PlayerDefine* def = nullptr) const;
    const EnemyDefine* GetEnemyByKey(std::string_view key, const EnemyDefine* def = nullptr) const;
    const ItemDefine* GetItemByID(int32_t id, const ItemDefine* def = nullptr) const;
    const WeaponDefine* GetWeaponByID(int32_t id, const WeaponDefine* def = nullptr) const;
    const WeaponBuffDefine* GetWeaponBuffByID(int32_t id, const WeaponBuffDefine* def = nullptr) const;
    const PetDefine* GetPetByID(int32_t id, const PetDefine* def = nullptr) const;
    const ColosseumEnemyDefine* GetColosseumEnemyByKey(std::string_view key,
                                                       const ColosseumEnemyDefine* def = nullptr) const;
    const BossRushDefine* GetBossRushByKey(std::string_view key, const BossRushDefine* def = nullptr) const;

    // The list of a table by its record type (for code that walks every table).
    template <class D>
    std::vector<D>& ListOf();
    template <class D>
    const std::vector<D>& ListOf() const {
        return const_cast<Config*>(this)->ListOf<D>();
    }

private:
    bool BuildIndexes(std::string& error);

    std::map<game::Character, const PlayerDefine*> _PlayerByCharacter;
    std::map<std::string, const EnemyDefine*, std::less<>> _EnemyByKey;
    std::unordered_map<int32_t, const ItemDefine*> _ItemByID;
    std::unordered_map<int32_t, const WeaponDefine*> _WeaponByID;
    std::unordered_map<int32_t, const WeaponBuffDefine*> _WeaponBuffByID;
    std::unordered_map<int32_t, const PetDefine*> _PetByID;
    std::map<std::string, const ColosseumEnemyDefine*, std::less<>> _ColosseumEnemyByKey;
    std::map<std::string, const BossRushDefine*, std::less<>> _BossRushByKey;
};

template <> inline std::vector<PlayerDefine>& Config::ListOf<PlayerDefine>() { return Player; }
template <> inline std::vector<PlayerTalentDefine>& Config::ListOf<PlayerTalentDefine>() { return PlayerTalent; }
template <> inline std::vector<EnemyDefine>& Config::ListOf<EnemyDefine>() { return Enemy; }
template <> inline std::vector<ItemDefine>& Config::ListOf<ItemDefine>() { return Item; }
template <> inline std::vector<WeaponDefine>& Config::ListOf<WeaponDefine>() { return Weapon; }
template <> inline std::vector<WeaponBuffDefine>& Config::ListOf<WeaponBuffDefine>() { return WeaponBuff; }
template <> inline std::vector<RoomSceneDefine>& Config::ListOf<RoomSceneDefine>() { return RoomScene; }
template <> inline std::vector<PetDefine>& Config::ListOf<PetDefine>() { return Pet; }
template <> inline std::vector<AchievementDefine>& Config::ListOf<AchievementDefine>() { return Achievement; }
template <> inline std::vector<ColosseumBuffDefine>& Config::ListOf<ColosseumBuffDefine>() { return ColosseumBuff; }
template <> inline std::vector<ColosseumEnemyDefine>& Config::ListOf<ColosseumEnemyDefine>() { return ColosseumEnemy; }
template <> inline std::vector<ColosseumEnemyGroupDefine>& Config::ListOf<ColosseumEnemyGroupDefine>() {
    return ColosseumEnemyGroup;
}
template <> inline std::vector<BossRushDefine>& Config::ListOf<BossRushDefine>() { return BossRush; }

}  // namespace game
