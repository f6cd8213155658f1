#pragma once
// A small HTTP/1.0 GET to a literal IPv4 address, for the developer tools.
// No name lookup, no redirects, no TLS: "http://192.168.1.20:2333/path".
// The socket is non-blocking and driven by Poll() on the caller's thread,
// like the session; nothing here starts a thread. Destroying the request
// cancels it and closes its socket.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class HttpGet {
public:
    static constexpr double kDefaultTimeoutSeconds = 3.0;
    // The largest body kept; a longer reply is a malformed one.
    static constexpr size_t kMaxBodyBytes = 4 * 1024;

    // Starts at once; a URL that is not "http://IPv4:port[/path]" finishes
    // the request with an error at the first Poll.
    explicit HttpGet(std::string_view url, double timeoutSeconds = kDefaultTimeoutSeconds);
    ~HttpGet();
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    // A dotted IPv4 address such as "192.168.1.20", nothing else.
    static bool IsIPv4(std::string_view text);

    // Moves the request on; true once it has finished (with a body or an error).
    bool Poll();
    bool done() const;
    // True when it finished with a 2xx reply.
    bool ok() const;
    // The reply body of a 2xx reply.
    const std::string& body() const;
    // Why it failed: "connection refused", "timed out", "HTTP status 404",
    // "malformed reply", ... Empty while running and on success.
    const std::string& error() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace engine
