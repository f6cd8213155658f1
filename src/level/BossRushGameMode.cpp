/*
 * Registers the boss-rush mode under its class name and leaves loading and unloading to the base
 * mode.
 */
#include "level/BossRushGameMode.h"

#include <memory>

namespace game {
namespace {
const GameModeClasses::Registration reg("BossRushGameMode", [] { return std::make_unique<BossRushGameMode>(); });
}

void BossRushGameMode::Load() { GameMode::Load(); }
void BossRushGameMode::Unload() { GameMode::Unload(); }

}  // namespace game
