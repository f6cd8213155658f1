// Encoding and decoding a representative saved run in the game's binary JSON
// form, side by side with nlohmann's own CBOR and MessagePack on the same
// document. The ratio of the figures is what matters; the "bytes" counter
// gives each form's size.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "frame/data/BinaryJson.h"

namespace {

using game::Json;

// Roughly what a single-player run holds after a few levels: the run state and
// card store, a level map of rooms and corridors, the loot list, the stored
// state of every visited room, and one player with weapons, buffs and a pet.
Json SavedRun() {
    Json run = Json::object();
    run["IsBossRush"] = false;

    Json inventory = Json::array();
    // Slots 0, 5, 10 up to 30 hold a buff text, 7 of the 32; the rest hold the string "Null", not
    // a JSON null.
    for (int i = 0; i < 32; ++i) inventory.push_back(i % 5 == 0 ? "WeaponBuffCritUp(2)" : "Null");
    run["LogicManager"] = {{"HardModeDegree", 3}, {"Inventory", inventory}, {"LocalTeamSize", 1}};

    Json rooms = Json::array();
    // A grid 6 wide and 4 high: room 8 sits at x 2, y 1. Neighbours are plain index offsets, not
    // clipped at the rim, so room 0 lists -1, 1, -6 and 6 and the document holds negative integers
    // too.
    for (int i = 0; i < 24; ++i)
        rooms.push_back({{"x", i % 6},
                         {"y", i / 6},
                         {"Category", i % 12},
                         {"Scene", "Forest_Room_" + std::to_string(i)},
                         {"Visited", i < 15},
                         {"Cleared", i < 12},
                         {"Neighbours", Json::array({i - 1, i + 1, i - 6, i + 6})}});
    Json corridors = Json::array();
    for (int i = 0; i < 30; ++i) corridors.push_back({{"x", i * 0.5}, {"y", i * 0.25}, {"Open", i % 3 != 0}});
    run["LevelManager"] = {{"GameModes", Json::array({"GameModeFastMonster", "GameModeSmallView", "GameModePoison"})},
                           {"ShopFlags", Json::array({true, false, false})},
                           {"LevelMap", {{"Rooms", rooms}, {"Corridors", corridors}}},
                           {"CurrentRoom", {{"x", 3}, {"y", 2}}},
                           {"RemainingLevels", Json::array({1, 2, 3, 4})},
                           {"LastExit", 2},
                           {"CageTasks", Json::array({4, 9})}};

    Json loot = Json::array();
    for (int i = 0; i < 120; ++i) loot.push_back("weapon_" + std::to_string(i));
    run["LootManager"] = {{"UpgradeCoin", 1.2}, {"UpgradeCore", 1.0}, {"LootList", loot}};

    run["StatisticManager"] = {{"OncePlayTime", 1312.75},
                               {"OnceKill", 412},
                               {"OnceGold", 1650},
                               {"OnceCore", 31},
                               {"BossKeyList", Json::array({"monster_treeMom", "monster_angryCactus"})}};

    Json storage = Json::object();
    // One entry per room marked Visited above (0 to 14), under the same scene names. With 18
    // objects each that makes 270 small records repeating the same three keys.
    for (int r = 0; r < 15; ++r) {
        Json scene = Json::object();
        // Multiplying by 3.0, 1.5 and -0.75 keeps these values floating point even when whole:
        // object 2 has Hp 6.0, not the integer 6.
        for (int o = 0; o < 18; ++o)
            scene["object_" + std::to_string(o)] = {
                {"Active", o % 4 != 0}, {"Hp", 3.0 * o}, {"Position", Json::array({o * 1.5, r * -0.75, 0.0})}};
        storage["Forest_Room_" + std::to_string(r)] = std::move(scene);
    }
    run["SceneStorageManager"] = std::move(storage);

    Json buffs = Json::array();
    for (int i = 0; i < 12; ++i) buffs.push_back("TalentHpUp(" + std::to_string(i) + ",0.5,true)");
    // Json::array is spelled out because nlohmann turns a brace list into an object when every
    // item is a pair starting with a string.
    run["Players"] = Json::array({{{"Character", 0},
                                   {"Coin", 143},
                                   {"Hp", 5.0},
                                   {"HpMax", 6.0},
                                   {"Shield", 1.0},
                                   {"Weapons",
                                    Json::array({{{"Key", "weapon_pistol"}, {"Star", 2}, {"Ammo", 12}},
                                                 {{"Key", "weapon_shotgun"}, {"Star", 0}, {"Ammo", 4}}})},
                                   {"Buffs", buffs},
                                   {"Pets", Json::array({{{"Key", "pet_dog"}, {"Hp", 20.0}}})},
                                   {"Monuments", Json::array({3, 7})}}});
    return run;
}

// Built once, on the first call, and shared by both benchmarks, so every form works on the same
// document. Both call it before their timed loop.
const Json& Doc() {
    static const Json doc = SavedRun();
    return doc;
}

enum class Form { Binary, Cbor, MsgPack };

// Gives the three forms one byte type for the decode runs. The binary form arrives as a string and
// is copied into the vector, a cost the other two don't have.
std::vector<uint8_t> EncodeAs(Form f, const Json& doc) {
    switch (f) {
        case Form::Binary: {
            std::string s = game::BinaryJson::Encode(doc);
            return {s.begin(), s.end()};
        }
        case Form::Cbor: return Json::to_cbor(doc);
        case Form::MsgPack: return Json::to_msgpack(doc);
    }
    return {};
}

void BM_Encode(benchmark::State& state, Form f) {
    const Json& doc = Doc();
    size_t size = 0;
    for (auto _ : state) {
        // Binary is encoded directly rather than through EncodeAs, so that the extra copy from
        // string to vector is not charged to it.
        if (f == Form::Binary) {
            std::string out = game::BinaryJson::Encode(doc);
            size = out.size();
            // Marks the output as used; otherwise the compiler could drop work whose result nobody
            // reads.
            benchmark::DoNotOptimize(out.data());
        } else {
            auto out = EncodeAs(f, doc);
            size = out.size();
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["bytes"] = double(size);
    // Counts encoded bytes, which differ by form, so compare times rather than byte rates: at 100
    // us each, a 50 kB form shows 500 MB/s and a 40 kB form only 400.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void BM_Decode(benchmark::State& state, Form f) {
    std::vector<uint8_t> bytes = EncodeAs(f, Doc());
    // A view for BinaryJson::Decode over the same memory, without a copy; bytes must stay alive
    // and unchanged while the loop runs.
    std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (auto _ : state) {
        // Declared inside the loop, so freeing the decoded tree is part of the timing for all
        // three forms alike.
        Json doc;
        switch (f) {
            // The result is dereferenced, so this relies on the decode succeeding; its input is
            // what Encode produced above. The two nlohmann calls throw on malformed input instead.
            case Form::Binary: doc = *game::BinaryJson::Decode(view); break;
            case Form::Cbor: doc = Json::from_cbor(bytes); break;
            case Form::MsgPack: doc = Json::from_msgpack(bytes); break;
        }
        benchmark::DoNotOptimize(doc);
    }
    state.counters["bytes"] = double(bytes.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// The second argument is only the label in the report, as in BM_Encode/binary_json; the third is
// the Form passed to the function.
BENCHMARK_CAPTURE(BM_Encode, binary_json, Form::Binary)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Encode, cbor, Form::Cbor)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Encode, msgpack, Form::MsgPack)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Decode, binary_json, Form::Binary)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Decode, cbor, Form::Cbor)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Decode, msgpack, Form::MsgPack)->Unit(benchmark::kMicrosecond);

}  // namespace
