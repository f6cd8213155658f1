// The table reader on arbitrary bytes: a malformed table file is refused,
// never a crash, and nothing is allocated for a length the data cannot hold.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "frame/data/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    auto config = game::Config::Load(std::string_view(reinterpret_cast<const char*>(data), size));
    if (config) {
        // Lookups over whatever was read stay in bounds.
        for (const auto& w : config->Weapon) (void)config->GetWeaponByID(w.ID);
        for (const auto& e : config->Enemy) (void)config->GetEnemyByKey(e.Key);
        (void)config->GetPlayerByCharacter(game::Character::player_alpha);
    }
    return 0;
}
