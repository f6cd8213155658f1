/*
 * Asks servers over HTTP and raises a process-wide flag when one replies with the configured key.
 * Awake fills the address list, port and key from the settings file; the two connect methods build
 * URLs and queue requests through SetupTest; Update polls the queue and judges each finished
 * reply. The requests are independent, so one match is enough.
 */
#include "frame/services/HBTest.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/net/HttpGet.h"

namespace game {
namespace {

const auto fields = engine::ComponentFields<HBTest>("HBTest");

HBTest* instance = nullptr;

}  // namespace

bool HBTest::IsEnable = false;

HBTest* HBTest::SharedInstance() { return instance; }

void HBTest::Awake() {
    instance = this;
    std::optional<std::string> bytes = engine::Resources::LoadBytes(SettingsFile);
    if (!bytes) {
        engine::Log::Warning("{} not found: the developer test mode stays off", SettingsFile);
        return;
    }
    // Parsing without exceptions turns malformed text into a value that is not an object, so it
    // ends in the same error as valid JSON of another kind.
    const nlohmann::json j = nlohmann::json::parse(*bytes, nullptr, false);
    if (!j.is_object()) {
        engine::Log::Error("{} is not a JSON object: the developer test mode stays off", SettingsFile);
        return;
    }
    if (auto it = j.find("ipTable"); it != j.end() && it->is_array())
        for (const auto& ip : *it)
            if (ip.is_string()) ipTable.push_back(ip.get<std::string>());
    // Only a string is taken: a port written as a bare number leaves the default "2333".
    if (auto it = j.find("port"); it != j.end() && it->is_string()) port = it->get<std::string>();
    if (auto it = j.find("TEST_KEY"); it != j.end() && it->is_string()) testKey_ = it->get<std::string>();
    if (testKey_.empty()) engine::Log::Error("{}: \"TEST_KEY\" is missing or empty: the developer test mode stays off",
                                             SettingsFile);
}

void HBTest::Update() {
    std::erase_if(requests_.list, [this](const std::shared_ptr<engine::HttpGet>& get) {
        if (!get->Poll()) return false;
        if (get->ok() && !testKey_.empty() && get->body() == testKey_) IsEnable = true;
        return true;
    });
}

void HBTest::OnDestroy() {
    requests_.list.clear();
    // Destroying an older component must not unregister a newer one that has since taken its
    // place.
    if (instance == this) instance = nullptr;
}

void HBTest::ConnectTargetServer() {
    for (const std::string& ip : ipTable) SetupTest(UrlOf(ip));
}

void HBTest::ConnectedServer(const std::string& ip) {
    if (engine::HttpGet::IsIPv4(ip)) SetupTest(UrlOf(ip));
}

void HBTest::SetupTest(const std::string& url) {
    requests_.list.push_back(std::make_shared<engine::HttpGet>(url, requestTimeout));
}

std::string HBTest::UrlOf(const std::string& ip) const { return "http://" + ip + ":" + port; }

}  // namespace game
