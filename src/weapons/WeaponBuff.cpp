/*
 * Turns a weapon buff into its saved name and back, and finds its description and icon. Reading
 * goes through BuffCreater, while texts and pictures come from singletons of the current world.
 */
#include "weapons/WeaponBuff.h"

#include <cstdio>
#include <string>

#include "creatures/BuffCreater.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Look.h"

namespace game {

namespace {
std::string Translate(const std::string& term) {
    engine::World* world = engine::World::Current();
    // Without a world the term itself is returned, so callers still get a text.
    return world ? world->Singleton<engine::Localization>().GetTranslation(term) : term;
}
}  // namespace

Json WeaponBuff::Serialize() const { return Json(std::string(BuffCreater::NameOf(*this))); }

std::unique_ptr<WeaponBuff> WeaponBuff::Deserialize(const Json& node) {
    // Only a string can name a buff; other nodes are logged and give null, which Weapon::AddBuff
    // ignores.
    if (!node.is_string()) {
        engine::Log::Warning("WeaponBuff: a weapon buff's text form must be a string, got {}", node.dump());
        return nullptr;
    }
    return BuffCreater::GetBuff<WeaponBuff>(node.get<std::string>());
}

std::string WeaponBuff::GetInfo(const std::string& keyName) const {
    // Key "Fire" at level 2 looks up "Fire_info_2".
    return Translate(keyName + "_info_" + std::to_string(Level));
}

std::string WeaponBuff::FormatInfo(const std::string& keyName, float value, const char* suffix) {
    std::string text = Translate(keyName + suffix);
    // Seven significant digits, as single precision holds: 0.3 x 100 shows 30.
    char number[32];
    std::snprintf(number, sizeof number, "%.7g", double(value));
    // Only the first "{0}" is replaced; a text without one is returned unchanged.
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, number);
    return text;
}

std::shared_ptr<const engine::Look> WeaponBuff::GetSprite() const {
    const std::string name(BuffCreater::NameOf(*this));
    engine::World* world = engine::World::Current();
    std::shared_ptr<const engine::Look> look;
    if (world) look = world->Singleton<engine::LookLibrary>().FindPicture("Textures/WeaponBuff/" + name);
    // Having no world ends here too, logged like a missing picture, so callers must accept null.
    if (!look) engine::Log::Error("缺少贴图：{}", name);
    return look;
}

}  // namespace game
