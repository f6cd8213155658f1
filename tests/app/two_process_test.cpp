// Two game processes on this machine, a host and a guest, joined over TCP on
// 127.0.0.1, each headless with its own data folder. The host takes any free
// port and says which; the guest joins it. Each waits for what the other
// logs, with a generous deadline, so a loaded machine only makes it slower.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::seconds(60);
// An upper bound on each run: a minute of frames at 60 a second.
constexpr const char* kFrames = "3600";

// A running game binary whose output (both streams) is read line by line.
class GameProcess {
public:
    explicit GameProcess(std::vector<std::string> args) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            std::vector<char*> argv;
            std::string binary = HALBROOK_BINARY;
            argv.push_back(binary.data());
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(binary.c_str(), argv.data());
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~GameProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }

    bool started() const { return pid_ > 0 && out_ >= 0; }
    // Everything it printed so far.
    const std::string& output() const { return all_; }

    // The first line from now on that matches, or nothing by the deadline
    // (or when the process has ended).
    std::optional<std::smatch> WaitForLine(const std::regex& re) {
        auto until = Clock::now() + kDeadline;
        while (true) {
            while (next_ < lines_.size()) {
                const std::string& line = lines_[next_++];
                std::smatch m;
                if (std::regex_search(line, m, re)) return m;
            }
            if (Clock::now() > until || !Read(until)) return std::nullopt;
        }
    }
    bool Printed(const std::string& text) const { return all_.find(text) != std::string::npos; }

    // Asks it to stop (as Ctrl+C does) and waits; its exit status, -1 if it
    // had to be killed.
    int Stop() {
        kill(pid_, SIGTERM);
        auto until = Clock::now() + kDeadline;
        while (Clock::now() < until) {
            Read(Clock::now() + std::chrono::milliseconds(50));
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                while (Read(Clock::now())) {
                }
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return -1;
    }

private:
    // Reads what is there (waiting until `until` for something); false at
    // the end of the output.
    bool Read(Clock::time_point until) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, int(std::max<int64_t>(0, std::min<int64_t>(left, 200)))) <= 0) return Clock::now() < until;
        char buf[4096];
        ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) return n < 0 && errno == EAGAIN;
        all_.append(buf, size_t(n));
        partial_.append(buf, size_t(n));
        for (size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, nl));
            partial_.erase(0, nl + 1);
        }
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
    std::string all_, partial_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
};

TEST(TwoProcesses, AHostAndAGuestPlayOneSessionAndTheGuestLeavesFirst) {
    testing_support::TempDir hostData, guestData;
    GameProcess host(
        {"--headless", "--scene", "EngineTestScene", "--host", "--port", "0", "--frames", kFrames, "--seed", "1",
         "--data-dir", hostData.str()});
    ASSERT_TRUE(host.started());
    auto hosting = host.WaitForLine(std::regex(R"(Network: hosting on port (\d+))"));
    ASSERT_TRUE(hosting) << host.output();
    const std::string port = (*hosting)[1];

    GameProcess guest({"--headless", "--scene", "EngineTestScene", "--join", "127.0.0.1:" + port, "--frames", kFrames,
                       "--seed", "2", "--data-dir", guestData.str()});
    ASSERT_TRUE(guest.started());
    EXPECT_TRUE(guest.WaitForLine(std::regex(
        R"(Session: guest of tcp4://127\.0\.0\.1:\d+; connection: ready; connection objects: 2; gateway: own)")))
        << guest.output();
    EXPECT_TRUE(host.WaitForLine(std::regex(
        R"(Session: host on port \d+; connections: 0 ready with connection object, 1 ready with connection object; )"
        R"(connection objects: 2; gateway: own; single player: no)")))
        << host.output();

    EXPECT_EQ(guest.Stop(), 0) << guest.output();
    EXPECT_TRUE(host.WaitForLine(std::regex(R"(Network: connection 1 closed)"))) << host.output();
    EXPECT_TRUE(host.WaitForLine(
        std::regex(R"(Session: host on port \d+; connections: 0 ready with connection object; connection objects: 1; )"
                   R"(gateway: own; single player: yes)")))
        << host.output();
    EXPECT_EQ(host.Stop(), 0) << host.output();
    EXPECT_FALSE(host.Printed("menu_label_network_onDisconnect")) << "no run was prepared";
    EXPECT_FALSE(host.Printed("[error]")) << host.output();
    EXPECT_FALSE(guest.Printed("[error]")) << guest.output();
}

}  // namespace

namespace {

// Both processes open the range: the guest makes copies of alpha and of its
// own ponpon from the character templates, which it has not read itself.
TEST(TwoProcesses, AGuestInTheRangeShowsBothPlayers) {
    testing_support::TempDir hostData, guestData;
    GameProcess host({"--headless", "--scene", "WeaponRange", "--host", "--port", "0", "--frames", kFrames, "--seed",
                      "1", "--data-dir", hostData.str()});
    ASSERT_TRUE(host.started());
    auto hosting = host.WaitForLine(std::regex(R"(Network: hosting on port (\d+))"));
    ASSERT_TRUE(hosting) << host.output();
    GameProcess guest({"--headless", "--scene", "WeaponRange", "--join", "127.0.0.1:" + std::string((*hosting)[1]),
                       "--frames", kFrames, "--seed", "2", "--data-dir", guestData.str()});
    ASSERT_TRUE(guest.started());
    EXPECT_TRUE(guest.WaitForLine(std::regex(R"(Session: guest of .*; connection objects: 2; gateway: own)")))
        << guest.output();
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the players are made and copied meanwhile
    EXPECT_EQ(guest.Stop(), 0) << guest.output();
    EXPECT_EQ(host.Stop(), 0) << host.output();
    EXPECT_FALSE(guest.Printed("which this peer does not have")) << guest.output();
    EXPECT_FALSE(guest.Printed("[error]")) << guest.output();
}

}  // namespace
