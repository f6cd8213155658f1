#pragma once
// A one-at-a-time HTTP responder on 127.0.0.1 and a free port of its own,
// polled on the test's thread beside the request it answers. It reads a
// request up to its blank line, then either writes `reply` and closes, or,
// with `silent`, holds the connection open and says nothing.

#include <asio.hpp>

#include <array>
#include <memory>
#include <string>

namespace testing_support {

class HttpResponder {
public:
    HttpResponder() : acceptor_(io_, {asio::ip::make_address_v4("127.0.0.1"), 0}) { Accept(); }

    // A reply with this status line and body.
    static std::string Reply(int status, const std::string& body) {
        return "HTTP/1.0 " + std::to_string(status) + " X\r\nContent-Type: text/plain\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    uint16_t port() const { return acceptor_.local_endpoint().port(); }
    void Poll() { io_.poll(); }

    std::string reply = Reply(200, "");
    bool silent = false;
    // Requests read whole, and the last one.
    int requests = 0;
    std::string lastRequest;
    // Held connections the client closed.
    int closed = 0;

    // A port of 127.0.0.1 where nothing listens (taken, then given back).
    static uint16_t ClosedPort() {
        asio::io_context io;
        asio::ip::tcp::acceptor a(io, {asio::ip::make_address_v4("127.0.0.1"), 0});
        return a.local_endpoint().port();
    }

private:
    struct Conn {
        explicit Conn(asio::io_context& io) : socket(io) {}
        asio::ip::tcp::socket socket;
        std::array<char, 512> chunk{};
        std::string in;
    };

    void Accept() {
        auto c = std::make_shared<Conn>(io_);
        acceptor_.async_accept(c->socket, [this, c](asio::error_code ec) {
            if (ec) return;
            Read(c);
            Accept();
        });
    }

    void Read(const std::shared_ptr<Conn>& c) {
        c->socket.async_read_some(asio::buffer(c->chunk), [this, c](asio::error_code ec, size_t n) {
            if (ec) return;
            c->in.append(c->chunk.data(), n);
            if (c->in.find("\r\n\r\n") == std::string::npos) return Read(c);
            ++requests;
            lastRequest = c->in;
            if (silent) {
                held_.push_back(c);
                return Hold(c);
            }
            auto text = std::make_shared<std::string>(reply);
            asio::async_write(c->socket, asio::buffer(*text), [c, text](asio::error_code, size_t) {
                asio::error_code ignored;
                c->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
                c->socket.close(ignored);
            });
        });
    }

    // A held connection: notes when the client closes it.
    void Hold(const std::shared_ptr<Conn>& c) {
        c->socket.async_read_some(asio::buffer(c->chunk), [this, c](asio::error_code ec, size_t) {
            if (ec) ++closed;
            else Hold(c);
        });
    }

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    std::vector<std::shared_ptr<Conn>> held_;
};

}  // namespace testing_support
