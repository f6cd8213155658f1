/*
 * Runs one GET as a chain of asio handlers: connect, write the request, read until the server
 * closes, parse. The handlers run only inside Poll, so the caller has to keep polling for anything
 * to happen, the timeout included. Everything they share lives in Impl, where `finished` is set
 * once, by Fail or by Parse. Each handler checks it first, so nothing arriving later can change
 * the outcome.
 */
#include "engine/net/HttpGet.h"

#include <asio.hpp>
#include <fmt/format.h>

#include <array>
#include <charconv>
#include <chrono>

namespace engine {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

struct Target {
    asio::ip::address_v4 address;
    uint16_t port = 0;
    std::string path;
};

// "http://a.b.c.d:port[/path]"; an empty error means it parsed.
std::string ParseUrl(std::string_view url, Target& out) {
    constexpr std::string_view scheme = "http://";
    if (url.substr(0, scheme.size()) != scheme) return "not an http:// address";
    url.remove_prefix(scheme.size());
    const size_t slash = url.find('/');
    out.path = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
    std::string_view hostPort = url.substr(0, slash);
    const size_t colon = hostPort.rfind(':');
    if (colon == std::string_view::npos) return "no port in the address";
    asio::error_code ec;
    out.address = asio::ip::make_address_v4(std::string(hostPort.substr(0, colon)), ec);
    if (ec) return "the host is not an IPv4 address";
    std::string_view port = hostPort.substr(colon + 1);
    unsigned value = 0;
    // The number must use up the whole text, so "80x" and an empty port fail. 70000 fits `value`
    // but not uint16_t, hence the range check before narrowing.
    auto [end, perr] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (perr != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535)
        return "the port is not a number from 1 to 65535";
    out.port = uint16_t(value);
    return {};
}

}  // namespace

struct HttpGet::Impl {
    asio::io_context io;
    // Declared after io because it is built on it and must be destroyed before it.
    tcp::socket socket{io};
    Clock::time_point deadline;
    // request and chunk are members because asio keeps only pointers to the buffers, which must
    // live until the operation ends.
    std::string request;
    std::string reply;
    std::array<char, 1024> chunk{};
    std::string body, error;
    bool finished = false;

    // The first outcome wins; later calls change nothing. Closing with an error_code keeps a
    // failed close from throwing.
    void Fail(std::string why) {
        if (finished) return;
        finished = true;
        error = std::move(why);
        asio::error_code ec;
        socket.close(ec);
    }

    void Connected() {
        asio::async_write(socket, asio::buffer(request), [this](asio::error_code ec, size_t) {
            if (finished) return;
            if (ec) return Fail(ec.message());
            Read();
        });
    }

    void Read() {
        socket.async_read_some(asio::buffer(chunk), [this](asio::error_code ec, size_t n) {
            if (finished) return;
            // End of stream is the normal end of a reply: the request asks for the connection to
            // be closed, and no Content-Length is consulted.
            if (ec == asio::error::eof) return Parse();
            if (ec) return Fail(ec.message());
            // The cap below is 4096 + 4096 = 8192 bytes. It is checked after each chunk of at most
            // 1024, so `reply` never grows past 9216, even if the server never closes.
            reply.append(chunk.data(), n);
            // The status line and headers get a little room beside the body.
            if (reply.size() > kMaxBodyBytes + 4096) return Fail("malformed reply: too long");
            Read();
        });
    }

    // The whole reply arrived (the server closed the connection).
    void Parse() {
        const size_t headEnd = reply.find("\r\n\r\n");
        const size_t lineEnd = reply.find("\r\n");
        if (headEnd == std::string::npos || reply.compare(0, 5, "HTTP/") != 0) return Fail("malformed reply");
        // lineEnd is valid here, since finding the blank line implies finding a line break.
        const std::string_view line(reply.data(), lineEnd);
        const size_t sp = line.find(' ');
        int status = 0;
        if (sp == std::string_view::npos || line.size() < sp + 4) return Fail("malformed reply");
        // In "HTTP/1.0 200 OK" the space is at 8 and the digits at 9 to 11. All three characters
        // must be used, so "20 " is refused.
        auto [end, perr] = std::from_chars(line.data() + sp + 1, line.data() + sp + 4, status);
        if (perr != std::errc() || end != line.data() + sp + 4) return Fail("malformed reply");
        if (status < 200 || status > 299) return Fail(fmt::format("HTTP status {}", status));
        std::string content = reply.substr(headEnd + 4);
        if (content.size() > kMaxBodyBytes) return Fail("malformed reply: the body is too long");
        finished = true;
        body = std::move(content);
        asio::error_code ec;
        socket.close(ec);
    }
};

HttpGet::HttpGet(std::string_view url, double timeoutSeconds) : impl_(std::make_shared<Impl>()) {
    Impl& s = *impl_;
    // The clock starts at construction and covers the whole exchange, not each step.
    s.deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    Target target;
    if (std::string why = ParseUrl(url, target); !why.empty()) {
        s.Fail(std::move(why));
        return;
    }
    s.request = fmt::format("GET {} HTTP/1.0\r\nHost: {}:{}\r\nConnection: close\r\n\r\n", target.path,
                            target.address.to_string(), target.port);
    // A raw pointer is enough, as handlers run only in Poll, while impl_ is alive. A shared_ptr
    // held by a handler would sit inside the io that Impl itself owns, a cycle.
    Impl* self = impl_.get();
    s.socket.async_connect(tcp::endpoint(target.address, target.port), [self](asio::error_code ec) {
        if (self->finished) return;
        if (ec == asio::error::connection_refused) return self->Fail("connection refused");
        if (ec) return self->Fail(ec.message());
        self->Connected();
    });
}

HttpGet::~HttpGet() {
    // Pending handlers are dropped unrun with the io_context.
    asio::error_code ec;
    impl_->socket.close(ec);
    impl_->io.stop();
}

bool HttpGet::Poll() {
    Impl& s = *impl_;
    if (s.finished) return true;
    // Runs whatever is ready without waiting. Each handler starts the next operation or finishes
    // the request, so io does not run out of work early. The deadline comes after, so a reply
    // completed in this call counts even if late.
    s.io.poll();
    if (!s.finished && Clock::now() >= s.deadline) s.Fail("timed out");
    return s.finished;
}

bool HttpGet::IsIPv4(std::string_view text) {
    asio::error_code ec;
    (void)asio::ip::make_address_v4(std::string(text), ec);
    return !ec;
}

bool HttpGet::done() const { return impl_->finished; }
// Success is judged by the empty error text, so every Fail needs a non-empty reason.
bool HttpGet::ok() const { return impl_->finished && impl_->error.empty(); }
const std::string& HttpGet::body() const { return impl_->body; }
const std::string& HttpGet::error() const { return impl_->error; }

}  // namespace engine
