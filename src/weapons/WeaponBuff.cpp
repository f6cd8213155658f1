#include "weapons/WeaponBuff.h"

#include <string>

#include "creatures/BuffCreater.h"

namespace game {

Json WeaponBuff::Serialize() const { return Json(std::string(BuffCreater::NameOf(*this))); }

}  // namespace game
