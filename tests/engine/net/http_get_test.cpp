// The developer tools' GET against a responder of the test's own on
// 127.0.0.1: what comes back as a body and what as an error.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/net/HttpGet.h"
#include "support/HttpResponder.h"

namespace {

using testing_support::HttpResponder;

// Runs `step` until `done` holds or a few seconds pass.
template <class Step, class Done>
void Until(Step step, Done done) {
    // steady_clock keeps the limit independent of changes to the system's wall clock. When the
    // limit passes, the loop just ends, so the caller's own assertions have to notice that `done`
    // never held.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until) step();
}

// Polls both sides until the request is done.
void Finish(engine::HttpGet& get, HttpResponder* responder) {
    // The request advances in the loop's condition and the responder in its body, on one thread,
    // so a blocking call on either side would starve the other. A null responder leaves just the
    // request to poll.
    Until([&] { if (responder) responder->Poll(); }, [&] { return get.Poll(); });
}

TEST(HttpGet, GivesTheBodyOfA2xxReplyAndAnErrorForEverythingElse) {
    struct Case {
        const char* name;
        std::string reply;  // empty: the responder keeps quiet
        bool ok;
        std::string bodyOrError;
    };
    // One byte more than a body may have, so the reply is otherwise well formed and its length
    // alone gets it refused.
    const std::string big(engine::HttpGet::kMaxBodyBytes + 1, 'k');
    const Case cases[] = {
        {"a 200", HttpResponder::Reply(200, "hb"), true, "hb"},
        {"a 204", HttpResponder::Reply(204, ""), true, ""},
        {"a 404 with a body", HttpResponder::Reply(404, "hb"), false, "HTTP status 404"},
        {"a 500", HttpResponder::Reply(500, ""), false, "HTTP status 500"},
        {"no status line", "hb", false, "malformed reply"},
        {"headers never end", "HTTP/1.0 200 OK\r\nX: y", false, "malformed reply"},
        {"a bad status", "HTTP/1.0 2x0 OK\r\n\r\nhb", false, "malformed reply"},
        {"a body over the cap", HttpResponder::Reply(200, big), false, "malformed reply"},
        {"no answer", "", false, "timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpResponder responder;
        responder.silent = c.reply.empty();
        responder.reply = c.reply;
        // Half a second is well below the five that Until allows, so the silent case ends by the
        // request's own timeout and not by the loop giving up.
        engine::HttpGet get("http://127.0.0.1:" + std::to_string(responder.port()), 0.5);
        Finish(get, &responder);
        ASSERT_TRUE(get.done());
        EXPECT_EQ(get.ok(), c.ok);
        const std::string& seen = c.ok ? get.body() : get.error();
        // The comparison covers as many characters as the expected text has, so an error may say
        // more after it.
        EXPECT_EQ(seen.substr(0, c.bodyOrError.size()), c.bodyOrError) << seen;
        EXPECT_EQ(responder.requests, 1);
        // An address without a path asks for "/"; the request line is 14 characters and its line
        // break 2.
        EXPECT_EQ(responder.lastRequest.substr(0, 16), "GET / HTTP/1.0\r\n");
    }
}

TEST(HttpGet, ARefusedConnectionAndABadAddressFailWithTheirReason) {
    const std::string refused = "http://127.0.0.1:" + std::to_string(HttpResponder::ClosedPort()) + "/key";
    struct Case {
        std::string url;
        std::string error;
    };
    // A host name is refused even when it is localhost, and the two bad ports lie on either side
    // of the range 1 to 65535.
    const Case cases[] = {
        {refused, "connection refused"},
        {"http://localhost:2333", "the host is not an IPv4 address"},
        {"http://127.0.0.1", "no port in the address"},
        {"http://127.0.0.1:0", "the port is not a number from 1 to 65535"},
        {"http://127.0.0.1:70000", "the port is not a number from 1 to 65535"},
        {"ftp://127.0.0.1:2333", "not an http:// address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        engine::HttpGet get(c.url, 2.0);
        Finish(get, nullptr);
        EXPECT_FALSE(get.ok());
        EXPECT_EQ(get.error(), c.error);
    }
}

TEST(HttpGet, APathGoesIntoTheRequestLineAndDroppingTheRequestCancelsIt) {
    HttpResponder responder;
    responder.reply = HttpResponder::Reply(200, "ok");
    {
        engine::HttpGet get("http://127.0.0.1:" + std::to_string(responder.port()) + "/a/b", 2.0);
        Finish(get, &responder);
        EXPECT_EQ(get.body(), "ok");
        EXPECT_EQ(responder.lastRequest.substr(0, 19), "GET /a/b HTTP/1.0\r\n");
    }
    // Dropped while waiting for the answer: the connection closes.
    responder.silent = true;
    // Held by pointer so that the request can be destroyed at a chosen moment, while the responder
    // lives on to see the connection close.
    auto get = std::make_unique<engine::HttpGet>("http://127.0.0.1:" + std::to_string(responder.port()), 2.0);
    // The count goes to 2 because the same responder already served the request above. The
    // condition watches the responder, so the step has to poll the request itself.
    Until([&] { get->Poll(); responder.Poll(); }, [&] { return responder.requests == 2; });
    ASSERT_EQ(responder.requests, 2);
    // The request must still be pending here, or the close below would say nothing about
    // cancelling.
    EXPECT_FALSE(get->done());
    get.reset();
    Until([&] { responder.Poll(); }, [&] { return responder.closed == 1; });
    EXPECT_EQ(responder.closed, 1);
}

}  // namespace
