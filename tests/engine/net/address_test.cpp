// Addresses a player types or a discovery answer gives.

#include <gtest/gtest.h>

#include "engine/net/NetworkTransport.h"

namespace {

TEST(NetworkAddress, ParsesTheJoinFormsAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        uint16_t port;
    };
    // A missing scheme reads as tcp4 and a missing port as 7777, while "localhost:8000" keeps its
    // own. Ports run from 1 to 65535, so 0 and 65536 both fail, and "77x" fails because the digits
    // must reach the end of the text.
    const Case cases[] = {
        {"tcp4://192.168.1.20:7777", true, "192.168.1.20", 7777},
        {"192.168.1.20", true, "192.168.1.20", 7777},
        {"localhost:8000", true, "localhost", 8000},
        {"tcp4://host", true, "host", 7777},
        {"tcp6://[::1]:7777", false, "", 0},
        {"http://host:80", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:77x", false, "", 0},
        {":7777", false, "", 0},
        {"", false, "", 0},
        {"a b:7777", false, "", 0},
        {"host;rm:7777", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto a = engine::NetworkAddress::Parse(c.text);
        // ASSERT ends the test on a mismatch, so no later line reads an address that is not there.
        ASSERT_EQ(a.has_value(), c.ok);
        // A refused row has nothing more to compare; its host and port are fillers.
        if (!a) continue;
        EXPECT_EQ(a->host, c.host);
        EXPECT_EQ(a->port, c.port);
    }
    // The scheme and port are written out even though the parsed text had neither.
    EXPECT_EQ(engine::NetworkAddress::Parse("10.0.0.5")->ToString(), "tcp4://10.0.0.5:7777");
}

// Four parts of 0 to 255 are needed: "192.168.1" has three, and 300 is out of range.
TEST(NetworkAddress, TellsIPv4AddressesFromNames) {
    EXPECT_TRUE(engine::NetworkAddress::IsIPv4("192.168.1.20"));
    EXPECT_TRUE(engine::NetworkAddress::IsIPv4("127.0.0.1"));
    EXPECT_FALSE(engine::NetworkAddress::IsIPv4("localhost"));
    EXPECT_FALSE(engine::NetworkAddress::IsIPv4("192.168.1"));
    EXPECT_FALSE(engine::NetworkAddress::IsIPv4("300.1.1.1"));
    EXPECT_FALSE(engine::NetworkAddress::IsIPv4(""));
}

TEST(NetworkAddress, TheRoomCodeIsTheFirstInterfaceAddressOutsideLoopback) {
    struct Case {
        std::vector<std::string> interfaces;
        const char* code;
    };
    const Case cases[] = {
        {{}, ""},
        {{"127.0.0.1"}, ""},
        {{"127.0.0.1", "127.0.1.1", "127.255.255.254"}, ""},  // all of 127.0.0.0/8 is loopback
        {{"127.0.1.1", "192.168.1.20"}, "192.168.1.20"},
        {{"127.0.0.1", "10.0.0.7", "192.168.1.20"}, "10.0.0.7"},  // the first one, in the interfaces' order
        {{"fe80::1", "not an address", "172.16.4.2"}, "172.16.4.2"},
        {{"128.0.0.1"}, "128.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(engine::NetworkAddress::FirstNonLoopbackIPv4(c.interfaces), c.code);
    }
    // This device's own answer keeps to the same rule.
    std::string own = engine::NetworkAddress::LocalIPv4();
    // The answer depends on the machine: an empty one passes too, as there may be no network.
    EXPECT_TRUE(own.empty() || (engine::NetworkAddress::IsIPv4(own) && own.rfind("127.", 0) != 0)) << own;
}

}  // namespace
