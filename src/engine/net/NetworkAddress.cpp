#include <cctype>
#include <charconv>

#include "engine/net/NetworkTransport.h"

namespace engine {

std::optional<NetworkAddress> NetworkAddress::Parse(std::string_view text) {
    constexpr std::string_view kScheme = "tcp4://";
    if (text.substr(0, kScheme.size()) == kScheme) text.remove_prefix(kScheme.size());
    else if (text.find("://") != std::string_view::npos) return std::nullopt;  // a scheme we don't speak
    NetworkAddress a;
    // Without a colon the port keeps its default. With one, the text after the last colon must be
    // a whole number from 1 to 65535, so "host:", "host:0" and "host:80x" give nullopt.
    size_t colon = text.rfind(':');
    std::string_view host = text;
    if (colon != std::string_view::npos) {
        std::string_view port = text.substr(colon + 1);
        unsigned value = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535)
            return std::nullopt;
        a.port = uint16_t(value);
        host = text.substr(0, colon);
    }
    if (host.empty()) return std::nullopt;
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) return std::nullopt;
    a.host = std::string(host);
    return a;
}

// Keeps the list's order and gives an empty string when no entry qualifies.
std::string NetworkAddress::FirstNonLoopbackIPv4(const std::vector<std::string>& addresses) {
    for (const std::string& a : addresses)
        if (IsIPv4(a) && a.rfind("127.", 0) != 0) return a;
    return {};
}

std::string NetworkAddress::ToString() const { return "tcp4://" + host + ":" + std::to_string(port); }

}  // namespace engine
