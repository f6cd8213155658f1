/*
 * Settles two identifiers when the scene starts: the application id comes from the settings file,
 * the user id from the key-value store. Each is worked out by a static function that needs no
 * component, and Start keeps the results. A bad setting is logged and leaves the application id
 * empty, but the user id is still settled.
 */
#include "frame/services/AnalyticsManager.h"

#include <charconv>
#include <cmath>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "frame/data/HalbrookPlayerPrefs.h"

namespace game {
namespace {

const auto analytics = engine::ComponentFields<AnalyticsManager>("AnalyticsManager");
const auto antiAddiction = engine::ComponentFields<AntiAddictionManager>("AntiAddictionManager");

bool IsAppId(const std::string& id) {
    if (id.size() != 16) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

}  // namespace

std::string AnalyticsManager::SettleUserId() {
    std::string id = HalbrookPlayerPrefs::GetString(UserIdKey, "");
    if (!id.empty()) return id;
    // Drawn outside the world's seeded random source, so a seeded run draws
    // the same numbers on a fresh install as on an old one.
    std::random_device device;
    std::uniform_real_distribution<double> draw(-std::ldexp(1.0, 63), std::ldexp(1.0, 63));
    char text[32];
    // The shortest text of a float, such as -1.5e+18, fits the 32 characters easily; should the
    // conversion fail, the id is the bare prefix.
    auto [end, ec] = std::to_chars(text, text + sizeof text, static_cast<float>(draw(device)));
    id = "HBID_" + std::string(text, ec == std::errc() ? end : text);
    HalbrookPlayerPrefs::SetString(UserIdKey, id);
    return id;
}

std::string AnalyticsManager::ReadAppId() {
    std::optional<std::string> bytes = engine::Resources::LoadBytes(SettingsFile);
    if (!bytes) {
        engine::Log::Error("{} not found: no analytics application id", SettingsFile);
        return {};
    }
    // With exceptions off, malformed JSON gives a discarded value. That is no object, so it takes
    // the same path as a missing field and ends at the length check.
    nlohmann::json j = nlohmann::json::parse(*bytes, nullptr, false);
    auto field = j.is_object() ? j.find("analyticsAppId") : j.end();
    const std::string id = field != j.end() && field->is_string() ? field->get<std::string>() : std::string();
    if (!IsAppId(id)) {
        engine::Log::Error("{}: \"analyticsAppId\" is 16 lowercase letters and digits", SettingsFile);
        return {};
    }
    return id;
}

void AnalyticsManager::Start() {
    appId_ = ReadAppId();
    userId_ = SettleUserId();
}

}  // namespace game
