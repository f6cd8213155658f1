#pragma once
// The hidden developer test mode. A developer switches it on from the title
// menu's hidden panel by typing the address of a test server on the local
// network; the server answers a plain GET with the test key, and a reply
// equal to the key turns test mode on for the rest of the process. Nothing
// turns it off. Failures (no server, a wrong reply, an HTTP error, a text
// that is no IP address) are ignored without a word.
//
// The server addresses, their port and the key are developer settings read
// from content/platform/dev_tools.json. The key is never logged or shown.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class HttpGet;
}

namespace game {

class HBTest : public engine::Component {
public:
    static constexpr const char* SettingsFile = "platform/dev_tools.json";

    // Test mode is on (process-wide).
    static bool IsEnable;
    // The last HBTest created; nullptr once it is gone.
    static HBTest* SharedInstance();

    std::vector<std::string> ipTable;
    std::string port = "2333";
    // Seconds one request may take before it is given up.
    double requestTimeout = 3.0;

    // Reads the settings and becomes the shared instance.
    void Awake() override;
    // Moves the running requests on.
    void Update() override;
    // Abandons every running request.
    void OnDestroy() override;

    // Asks every address of ipTable at the same time. Nothing calls it; a
    // scene control can.
    void ConnectTargetServer();
    // Asks the typed address when it parses as an IPv4 address; otherwise nothing.
    void ConnectedServer(const std::string& ip);
    // Starts asking one server; the reply is judged in Update.
    void SetupTest(const std::string& url);

    // Requests still running.
    size_t PendingRequests() const { return requests_.list.size(); }

    // Tests only: test mode off again.
    static void ResetForTests() { IsEnable = false; }

private:
    // "http://{ip}:{port}".
    std::string UrlOf(const std::string& ip) const;

    std::string testKey_;
    // Running requests; a copy of the component starts with none.
    struct Requests {
        std::vector<std::shared_ptr<engine::HttpGet>> list;
        Requests() = default;
        Requests(const Requests&) {}
        Requests& operator=(const Requests&) { return *this; }
    } requests_;
};

}  // namespace game
