/*
 * Describes each table row as a plain struct plus a function that hands its fields to a visitor in
 * file order. From a field's C++ type and its position the helpers derive the tag that marks it in
 * the file, so no layout is written down twice. A second walk, over the record types, ties each
 * struct to its table number. Changing a member's type or its place in a visit list therefore
 * changes the file format.
 */
#pragma once
// The records of the static table file "Config", one per table, with their
// defaults. A field's position in its record's VisitFields list is its field
// index in the file; the table reader and the build-time packer both walk
// these lists, so the two can never disagree on a layout.
// Header-only: the packer includes it without the game's libraries.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "frame/data/AchievementType.h"
#include "frame/data/GameTypes.h"

namespace game {

// Type codes of tagged values: a tag is (code << 16) + field index.
enum class TableType : int32_t { Int = 1, Float = 5, Text = 6, Bool = 7, Enum = 8, Row = 10 };

// The match is exact, so T must come without reference or const: a const int32_t would match no
// branch and stop at the assertion. A visitor over a const record has to strip the qualifier
// first.
template <class T>
constexpr TableType TableTypeOf() {
    if constexpr (std::is_same_v<T, int32_t>) return TableType::Int;
    else if constexpr (std::is_same_v<T, float>) return TableType::Float;
    else if constexpr (std::is_same_v<T, std::string>) return TableType::Text;
    else if constexpr (std::is_same_v<T, bool>) return TableType::Bool;
    else {
        static_assert(std::is_enum_v<T>, "a table field is int, float, text, bool or an enumeration");
        return TableType::Enum;
    }
}

// The index must stay below 65536 or it would spill into the type code. A float at index 3 gives 5
// * 65536 + 3 = 327683; a row of table 2 gives 10 * 65536 + 2 = 655362.
constexpr int32_t TableTag(TableType type, int index) { return (static_cast<int32_t>(type) << 16) + index; }

struct PlayerDefine {
    int32_t ID = 0;
    // The member has the same name as its type, so the type needs the game:: prefix both here and
    // in the default. This field is also the index key: two rows for one character make the load
    // fail.
    game::Character Character = game::Character::player_alpha;
    float HP = 0;
    float Enegry = 0;
    float MoveSpeed = 6;
    std::string SpawnBuff;
    int32_t UnlockPrice = 0;
    std::string Prefab;

    // R is deduced, so the same list serves const and mutable records. The commas between the
    // calls are comma operators, which run left to right; as function arguments the order would
    // not be fixed.
    template <class R, class V>
    static void VisitFields(R& r, V&& v) {
        // The table reader ignores the names and goes by position. Renaming a member leaves the
        // file layout alone, but inserting one in the middle shifts the index of each field after
        // it.
        v("ID", r.ID), v("Character", r.Character), v("HP", r.HP), v("Enegry", r.Enegry),
            v("MoveSpeed", r.MoveSpeed), v("SpawnBuff", r.SpawnBuff), v("UnlockPrice", r.UnlockPrice),
            v("Prefab", r.Prefab);
    }
};

// No index covers this table, so several rows can share a character. Code that needs one of them
// has to walk the list.
struct PlayerTalentDefine {
    game::Character Character = game::Character::player_alpha;
    int32_t Level = 0;
    std::string Buff;
    int32_t Cost = 0;
    std::string Info;

    template <class R, class V>
    static void VisitFields(R& r, V&& v) {
        v("Character", r.Character), v("Level", r.Level), v("Buff", r.Buff), v("Cost", r.Cost), v("Info", r.Info);
    }
};

// Rows are looked up by Key, which must be unique. ID is not checked for repeats.
struct EnemyDefine {
    int32_t ID = 0;
    std::string Key;
    game::EnemyCategory EnemyCategory = game::EnemyCategory::Normal;
    float HP = 0;
    // A default applies only when the row lacks the field: a stored 0 stays 0 and does not turn
    // into 2.5.
    float MoveSpeed = 2.5f;
    float BesiegeRange = 12;
    float ViewRange = 8;
    float AlertRange = 4;
    int32_t DropCoin = 0;
    std::string SpawnBuff;
    std::string Prefab;
    std::string bloodPart;
    bool deadPart = false;

    template <class R, class V>
    static void VisitFields(R& r, V&& v) {
        v("ID", r.ID), v("Key", r.Key), v("EnemyCategory", r.EnemyCategory), v("HP", r.HP),
            v("MoveSpeed", r.MoveSpeed), v("BesiegeRange", r.BesiegeRange), v("ViewRange", r.ViewRange),
            v("AlertRange", r.AlertRange), v("DropCoin", r.DropCoin), v("SpawnBuff", r.SpawnBuff),
            v("Prefab", r.Prefab), v("bloodPart", r.bloodPart), v("deadPart", r.deadPart);
    }
};

// ID is the index key and must be unique, while a repeated Key goes unnoticed by the loader. A row
// without a price costs 50.
struct ItemDefine {
    int32_t ID = 0;
    std::string Key;
    int32_t Price = 50;
    int32_t LootLevel = 0;
    std::string Buff;
    std::string Prefab;

    template <class R, class V>
    static void VisitFields(R& r, V&& v) {
        v("ID", r.ID), v("Key", r.Key), v("Price", r.Price), v("LootLevel", r.LootLevel), v("Buff", r.Buff),
            v("Prefab", r.Prefab);
    }
};

struct WeaponDefine {
    int32_t ID = 0;
    float Damage = 0;
    game::DamageAttribute DamageAttribute = game::DamageAttribute::Normal;
    // A float although it may look like a count: a value stored under the Int code would not match
    // this field and would be skipped.
    float MagazineCapacity = 0;
    float CritRate = 0;
    float AttackInterval = 0;
    float ReloadTime = 0;
    bool IsEnergyAmmo = false;
    float ShotSpeed = 0;
    float Range = 0;
    float Accuracy = 0;
    float Recoil = 0;
    float Force = 0;
    game::HoldMode HoldMode = game::HoldMode::onehand;
    std::string Buff;
    int32_t Price = 0;
    // The default -1 keeps a row without this field apart from one that stores 0.
    int32_t Rare = -1;
    int32_t LockLevel = 0;
    std::string Key;
    std::string Prefab;

    template <class R, class V>
    static void VisitFields(R& r, V&& v) {
        // Twenty fields, indexes 0 to 19. IsEnergyAmmo is at 7 and gets tag 7 * 65536 + 7 =
        // 458759; Prefab is last, with 6 * 65536 + 19 = 393235.
        v("ID", r.ID), v("Damage", r.Damage), v("DamageAttribute", r.DamageAttribute),
            v("MagazineCapacity", r.MagazineCapacity), v("CritRate", r.CritRate),
            v("AttackInterval", r.AttackInterval), v("ReloadTime", r.ReloadTime), v("IsEnergyAmmo", r.IsEnergyAmmo),
            v("ShotSpeed", r.ShotSpeed), v("Range", r.Range), v("Accuracy", r.Accuracy), v("Recoil", r.Recoil),
            v("Force", r.Force), v("HoldMode", r.HoldMode), v("Buff", r.Buff), v("Price", r.Price),
            v("Rare", r.Rare), v("LockLevel", r.LockLevel), v("Key", r.Key), v("Prefab", r.Prefab);
    }
};

// Has the same default price as ItemDefine but its own table and index, so an ID may occur in
// both.
struct WeaponBuffDefine {
    int32_t ID = 0;
    std::string Key;
    int32_t Price = 50;
    std::string ClassName;

    template <class R, class V>
    static void VisitFields(R& r, V&& v) {
        v("ID", r.ID), v("Key", r.Key), v("Price", r.Price), v("ClassName", r.ClassName);
    }
};

struct RoomSceneDefine {
    std::string Key;
    // No game:: prefix is needed here, because the members Level and Room do not hide the names of
    // their types.
    LevelCategory Level = LevelCategory::Basement;
    RoomCategory Room = RoomCategory::Normal;

    template <class R, class V>
    static void VisitFields(R& r, V&& v) {
        v("Key", r.Key), v("Level", r.Level), v("Room", r.Room);
    }
};

struct PetDefine {
    int32_t ID = 0;
    std::string Key;
    std::string Prefab;
    // True unless the row carries this field with a zero byte, so leaving it out keeps the pet
    // lootable.
    bool CanLoot = true;

    template <class R, class V>
    static void VisitFields(R& r, V&& v) {
        v("ID", r.ID), v("Key", r.Key), v("Prefab", r.Prefab), v("CanLoot", r.CanLoot);
    }
};

struct AchievementDefine {
    game::AchievementType AchievementType = game::AchievementType::None;
    int32_t Progress = 0;
    // The default is the word "none", not an empty text. A row that stores an empty text replaces
    // it, so the two cases stay distinct.
    std::string Stats = "none";
    int32_t TrophyIndex = 0;

    template <class R, class V>
    static void VisitFields(R& r, V&& v) {
        v("AchievementType", r.AchievementType), v("Progress", r.Progress), v("Stats", r.Stats),
            v("TrophyIndex", r.TrophyIndex);
    }
};

// Not indexed, so a repeated Key does not stop the load.
struct ColosseumBuffDefine {
    std::string Key;
    std::string Buff;

    template <class R, class V>
    static void VisitFields(R& r, V&& v) {
        v("Key", r.Key), v("Buff", r.Buff);
    }
};

struct ColosseumEnemyDefine {
    std::string Key;
    float HP = 0;
    // This and the next default are not zero, so a row that wants no increase has to store 0
    // explicitly.
    float MoveSpeedIncrease = 0.02f;
    float BesiegeRangeIncrease = 0.1f;
    float Power = 0;
    bool IsBoss = false;
    bool IsLeader = false;
    int32_t LevelIndex = 0;

    template <class R, class V>
    static void VisitFields(R& r, V&& v) {
        v("Key", r.Key), v("HP", r.HP), v("MoveSpeedIncrease", r.MoveSpeedIncrease),
            v("BesiegeRangeIncrease", r.BesiegeRangeIncrease), v("Power", r.Power), v("IsBoss", r.IsBoss),
            v("IsLeader", r.IsLeader), v("LevelIndex", r.LevelIndex);
    }
};

// Names and counts alternate in the visit order, so pair n starts at index 2 * (n - 1): Enemy2 is
// field 2 and Count2 is field 3. A pair the row leaves out reads as an empty name with count 0.
struct ColosseumEnemyGroupDefine {
    std::string Enemy1;
    int32_t Count1 = 0;
    std::string Enemy2;
    int32_t Count2 = 0;
    std::string Enemy3;
    int32_t Count3 = 0;

    template <class R, class V>
    static void VisitFields(R& r, V&& v) {
        v("Enemy1", r.Enemy1), v("Count1", r.Count1), v("Enemy2", r.Enemy2), v("Count2", r.Count2),
            v("Enemy3", r.Enemy3), v("Count3", r.Count3);
    }
};

// A row with Key "ab" and an HP takes 18 bytes after its length: 4 + 4 + 2 for the text's tag,
// length and characters, then 4 + 4 for the float's tag and value.
struct BossRushDefine {
    std::string Key;
    float HP = 0;

    template <class R, class V>
    static void VisitFields(R& r, V&& v) {
        v("Key", r.Key), v("HP", r.HP);
    }
};

// The 13 tables in table-number order: the name of each (also the name of its
// source file in content/tables/) and its record type, for code that walks
// every table (the reader's body loop, the packer).
template <class F>
void ForEachTableType(F&& f) {
    // The visitor needs a templated call operator, because the record type is passed as a template
    // argument and not as a value. The number is the index in the row's tag, so renumbering a
    // table makes existing files load into the wrong records.
    f.template operator()<PlayerDefine>(0, "Player");
    f.template operator()<PlayerTalentDefine>(1, "PlayerTalent");
    f.template operator()<EnemyDefine>(2, "Enemy");
    f.template operator()<ItemDefine>(3, "Item");
    f.template operator()<WeaponDefine>(4, "Weapon");
    f.template operator()<WeaponBuffDefine>(5, "WeaponBuff");
    f.template operator()<RoomSceneDefine>(6, "RoomScene");
    f.template operator()<PetDefine>(7, "Pet");
    f.template operator()<AchievementDefine>(8, "Achievement");
    f.template operator()<ColosseumBuffDefine>(9, "ColosseumBuff");
    f.template operator()<ColosseumEnemyDefine>(10, "ColosseumEnemy");
    f.template operator()<ColosseumEnemyGroupDefine>(11, "ColosseumEnemyGroup");
    // A table added after this one also needs a list in Config with its ListOf specialization,
    // which the loader uses to store the rows.
    f.template operator()<BossRushDefine>(12, "BossRush");
}

// Kept by hand: it must equal the number of calls above, one more than the last table number.
inline constexpr int kTableCount = 13;

}  // namespace game
