/*
 * Registers under the name "PlatformManager" a factory that makes a PlatformManager.
 */
#include "frame/services/PlatformManager.h"

#include <memory>

namespace game {
namespace {
const ManagerClasses::Registration reg("PlatformManager", [] { return std::make_unique<PlatformManager>(); });
}
}  // namespace game
