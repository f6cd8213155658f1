/*
 * Loads the packed table file into typed record lists and answers lookups on them. Load checks the
 * header, then takes one tagged row at a time, and the type list picks the record type whose
 * fields ReadRow fills. Once all rows are in, BuildIndexes maps keys to the addresses of the
 * records, and the getters share one lookup over those maps. The indexes point into the lists, so
 * the lists must not change after loading.
 */
#include "frame/data/Config.h"

#include <cstring>

#include "engine/core/Log.h"

namespace game {
namespace {

constexpr int32_t kNoTag = -1;

// A reader over the file's bytes with a bound it must not pass; a row is read
// by a sub-reader whose bound is the row's end.
class TableReader {
public:
    // Positions count from the start of data, in sub-readers too. The position must not exceed the
    // bound, because the checks subtract them as unsigned values.
    TableReader(const char* data, size_t pos, size_t bound) : data_(data), pos_(pos), bound_(bound) {}

    size_t pos() const { return pos_; }
    const std::string& error() const { return error_; }
    bool failed() const { return !error_.empty(); }

    // A non-empty error text is the failed state itself, so a reason must not be empty. The first
    // one is kept.
    bool Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return false;
    }

    bool Raw(void* dst, size_t n) {
        if (failed()) return false;
        // Subtracting instead of adding n to the position means a huge n cannot wrap around and
        // pass.
        if (n > bound_ - pos_) return Fail("Out of struct bound");
        std::memcpy(dst, data_ + pos_, n);
        pos_ += n;
        return true;
    }

    bool Read(int32_t& v) { return Raw(&v, 4); }
    bool Read(float& v) { return Raw(&v, 4); }
    bool Read(bool& v) {
        uint8_t b = 0;
        if (!Raw(&b, 1)) return false;
        v = b != 0;
        return true;
    }
    bool Read(std::string& s) {
        int32_t n = 0;
        if (!Read(n)) return false;
        if (n < 0 || size_t(n) > bound_ - pos_) return Fail("Out of struct bound");
        s.assign(data_ + pos_, size_t(n));
        pos_ += size_t(n);
        return true;
    }
    template <class E>
        requires std::is_enum_v<E>
    bool Read(E& e) {
        // An enumeration takes four bytes in the file, whatever its underlying type is.
        int32_t v = 0;
        if (!Read(v)) return false;
        e = static_cast<E>(v);  // taken as the enumeration's value without checking
        return true;
    }

    // -1 when fewer than 4 bytes are left before the bound.
    int32_t ReadTag() {
        // One to three stray bytes before the bound count as the end, not as an error.
        if (failed() || bound_ - pos_ < 4) return kNoTag;
        int32_t tag = 0;
        Read(tag);
        return tag;
    }

    // Steps over a value this reader has no field for, by its type code.
    bool Skip(int32_t tag) {
        int32_t len = 0;
        // The upper half of the tag is the type code: 393221 is 6 * 65536 + 5, a text at index 5.
        // Texts and rows carry their own length, so they can be passed over unread; an unknown
        // code has no known width and must fail.
        switch (static_cast<TableType>(tag >> 16)) {
            case TableType::Int:
            case TableType::Float:
            case TableType::Enum: return Advance(4);
            case TableType::Bool: return Advance(1);
            case TableType::Text:
            case TableType::Row:
                if (!Read(len)) return false;
                if (len < 0) return Fail("Out of struct bound");
                return Advance(size_t(len));
        }
        return Fail("Unknown tag " + std::to_string(tag));
    }

    // One row: its length, then its fields up to the row's bound; the reader
    // then stands at the row's end.
    template <class D>
    bool ReadRow(D& record) {
        int32_t len = 0;
        if (!Read(len)) return false;
        if (len < 0 || size_t(len) > bound_ - pos_) return Fail("Out of struct bound");
        // The sub-reader moves on its own, and this reader's position changes only after the whole
        // row has been read. A bad length inside the row therefore cannot reach into the next one.
        TableReader sub(data_, pos_, pos_ + size_t(len));
        for (int32_t tag = sub.ReadTag(); tag != kNoTag; tag = sub.ReadTag()) {
            bool known = false;
            int index = 0;
            // Each tag walks the whole field list, counting positions, until type and index both
            // match. Tag 327683 is 5 * 65536 + 3, so it fills the field at index 3 only if that is
            // a float. A field stored under another type is skipped and keeps its default; a tag
            // that repeats overwrites the earlier value.
            D::VisitFields(record, [&](std::string_view, auto& field) {
                using T = std::remove_reference_t<decltype(field)>;
                if (!known && tag == TableTag(TableTypeOf<T>(), index)) {
                    known = true;
                    sub.Read(field);
                }
                ++index;
            });
            if (!known) sub.Skip(tag);
            // The visitor ignores what Read returns, so a failed field shows up here.
            if (sub.failed()) return Fail(sub.error());
        }
        if (sub.failed()) return Fail(sub.error());
        pos_ += size_t(len);
        return true;
    }

private:
    bool Advance(size_t n) {
        if (n > bound_ - pos_) return Fail("Out of struct bound");
        pos_ += n;
        return true;
    }

    const char* data_;
    size_t pos_;
    size_t bound_;
    std::string error_;
};

template <class Map, class Key, class D>
bool AddIndex(Map& map, const Key& key, const D& record, std::string_view what, std::string& error) {
    // emplace leaves the first entry in place when the key exists. The map stores the record's
    // address, so the record must already be at its final place.
    if (!map.emplace(key, &record).second) {
        error = std::string("Duplicate key in ") + std::string(what);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<Config> Config::Load(std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Config> {
        if (error) *error = why;
        return nullptr;
    };
    TableReader reader(bytes.data(), 0, bytes.size());

    std::string header;
    if (!reader.Read(header)) return fail(reader.error());
    int32_t version = 0;
    // The version is read only after the text matches. Running out of data is a failure, while a
    // wrong text or version is only logged.
    if (header != "TABTOY" || !reader.Read(version) || version != 2) {
        if (reader.failed()) return fail(reader.error());
        engine::Log::Error("Can't load config.");
    }

    auto config = std::make_unique<Config>();
    for (int32_t tag = reader.ReadTag(); tag != kNoTag; tag = reader.ReadTag()) {
        bool known = false;
        // The lambda is instantiated once per record type, and the table number in the tag decides
        // which instance acts.
        ForEachTableType([&]<class D>(int table, const char*) {
            if (known || tag != TableTag(TableType::Row, table)) return;
            known = true;
            D record;
            // A row that fails is not added, and the check after the walk then ends the load.
            if (reader.ReadRow(record)) config->ListOf<D>().push_back(std::move(record));
        });
        if (!known) reader.Skip(tag);
        if (reader.failed()) return fail(reader.error());
    }
    if (reader.failed()) return fail(reader.error());

    std::string why;
    // This has to wait for the last row: a push_back that reallocates a list would leave earlier
    // addresses dangling.
    if (!config->BuildIndexes(why)) return fail(why);
    return config;
}

// Unlike Load, this also refuses a wrong text or version, and it looks no further than these two
// values.
bool Config::HasValidHeader(std::string_view bytes) {
    TableReader reader(bytes.data(), 0, bytes.size());
    std::string header;
    int32_t version = 0;
    return reader.Read(header) && header == "TABTOY" && reader.Read(version) && version == 2;
}

// Tables are indexed in turn, and the first repeated key stops the work and makes Load drop the
// whole config. PlayerTalent, RoomScene, Achievement, ColosseumBuff and ColosseumEnemyGroup have
// no index, so their rows may repeat.
bool Config::BuildIndexes(std::string& e) {
    for (const auto& r : Player)
        if (!AddIndex(_PlayerByCharacter, r.Character, r, "Player", e)) return false;
    for (const auto& r : Enemy)
        if (!AddIndex(_EnemyByKey, r.Key, r, "Enemy", e)) return false;
    for (const auto& r : Item)
        if (!AddIndex(_ItemByID, r.ID, r, "Item", e)) return false;
    for (const auto& r : Weapon)
        if (!AddIndex(_WeaponByID, r.ID, r, "Weapon", e)) return false;
    for (const auto& r : WeaponBuff)
        if (!AddIndex(_WeaponBuffByID, r.ID, r, "WeaponBuff", e)) return false;
    for (const auto& r : Pet)
        if (!AddIndex(_PetByID, r.ID, r, "Pet", e)) return false;
    for (const auto& r : ColosseumEnemy)
        if (!AddIndex(_ColosseumEnemyByKey, r.Key, r, "ColosseumEnemy", e)) return false;
    for (const auto& r : BossRush)
        if (!AddIndex(_BossRushByKey, r.Key, r, "BossRush", e)) return false;
    return true;
}

namespace {

template <class Map, class Key, class D>
const D* Lookup(const Map& map, const Key& key, const D* def, const TableReaderLogger& log, const char* what,
                const std::string& shown) {
    // The order is record, then default, then log line: a caller that passes a default gets no
    // message for a missing row. The returned pointer into a list lasts as long as the config
    // does.
    auto it = map.find(key);
    if (it != map.end()) return it->second;
    if (def) return def;
    log.Error(std::string(what) + shown);
    return nullptr;
}

}  // namespace

const PlayerDefine* Config::GetPlayerByCharacter(game::Character character, const PlayerDefine* def) const {
    return Lookup(_PlayerByCharacter, character, def, TableLogger, "GetPlayerByCharacter failed, Character: ",
                  EnumToString(character));
}
// The map's std::less<> compares its strings with the view directly, so the search needs no
// temporary key. The string built here is for the message.
const EnemyDefine* Config::GetEnemyByKey(std::string_view key, const EnemyDefine* def) const {
    return Lookup(_EnemyByKey, key, def, TableLogger, "GetEnemyByKey failed, Key: ", std::string(key));
}
const ItemDefine* Config::GetItemByID(int32_t id, const ItemDefine* def) const {
    return Lookup(_ItemByID, id, def, TableLogger, "GetItemByID failed, ID: ", std::to_string(id));
}
const WeaponDefine* Config::GetWeaponByID(int32_t id, const WeaponDefine* def) const {
    return Lookup(_WeaponByID, id, def, TableLogger, "GetWeaponByID failed, ID: ", std::to_string(id));
}
const WeaponBuffDefine* Config::GetWeaponBuffByID(int32_t id, const WeaponBuffDefine* def) const {
    return Lookup(_WeaponBuffByID, id, def, TableLogger, "GetWeaponBuffByID failed, ID: ", std::to_string(id));
}
const PetDefine* Config::GetPetByID(int32_t id, const PetDefine* def) const {
    return Lookup(_PetByID, id, def, TableLogger, "GetPetByID failed, ID: ", std::to_string(id));
}
// This index is separate from the one for Enemy, so a key found in one table may be missing from
// the other.
const ColosseumEnemyDefine* Config::GetColosseumEnemyByKey(std::string_view key, const ColosseumEnemyDefine* def) const {
    return Lookup(_ColosseumEnemyByKey, key, def, TableLogger, "GetColosseumEnemyByKey failed, Key: ",
                  std::string(key));
}
const BossRushDefine* Config::GetBossRushByKey(std::string_view key, const BossRushDefine* def) const {
    return Lookup(_BossRushByKey, key, def, TableLogger, "GetBossRushByKey failed, Key: ", std::string(key));
}

}  // namespace game
