#pragma once
// Start-up of the analytics identity, placed in a scene. It settles the
// application id (a setting in content/platform/settings.json) and the user
// id kept in the key-value store under "USER_ID". This platform starts no
// analytics service: nothing leaves the machine, so there is nothing to
// stop or resume when the application pauses or quits.

#include <string>

#include "engine/core/Component.h"

namespace game {

class AnalyticsManager : public engine::Component {
public:
    static constexpr const char* UserIdKey = "USER_ID";
    static constexpr const char* SettingsFile = "platform/settings.json";

    // The application id read on start; empty when the setting is missing or
    // malformed (then logged).
    const std::string& appId() const { return appId_; }
    const std::string& userId() const { return userId_; }

    // The stored user id, or a fresh "HBID_" one stored for later starts (in
    // memory; it reaches the disk with the store's next save). This platform
    // reports no device identifier, so no id is ever taken from the device.
    static std::string SettleUserId();
    // The application id setting; empty (logged) when it is not 16 lowercase
    // letters and digits.
    static std::string ReadAppId();

    void Start() override;

private:
    std::string appId_, userId_;
};

// A place-holder kept in the start-up scene; it has no behaviour here.
class AntiAddictionManager : public engine::Component {};

}  // namespace game
