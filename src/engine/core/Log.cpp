/*
 * Delivers each log line to the live captures, or to a coloured stderr console when there are
 * none. Log::Write looks up the current world's name and passes it to WriteIn, which adds the
 * prefix and does the delivery. The logger, the capture list and the console switch share one
 * LogState, built on first use.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/World.h"

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    std::vector<LogCapture*> captures;
    bool consoleEnabled = true;

    LogState() {
        // spdlog registers the logger under this name and throws if the name is taken, so this may
        // run only once per process.
        console = spdlog::stderr_color_st("halbrook");
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        console->set_level(spdlog::level::info);
    }
};

LogState& State() {
    static LogState s;
    return s;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    World* w = World::Current();
    WriteIn(w ? std::string_view(w->name()) : std::string_view(), level, text);
}

void Log::WriteIn(std::string_view world, LogLevel level, std::string_view text) {
    LogState& s = State();
    std::string line = world.empty() ? std::string(text) : fmt::format("[{}] {}", world, text);
    for (LogCapture* c : s.captures) c->lines_.push_back({level, line});
    // A captured line is the test's to check: the expected errors of a
    // passing test stay off the console.
    if (s.consoleEnabled && s.captures.empty()) s.console->log(ToSpd(level), "{}", line);
}

void Log::SetConsoleLevel(LogLevel level) { State().console->set_level(ToSpd(level)); }
void Log::SetConsoleEnabled(bool on) { State().consoleEnabled = on; }

// The list holds this object's address, so a capture must stay where it was built.
LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& c = State().captures;
    // Removal is by address, so captures may end in any order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

int LogCapture::Count(std::string_view text) const {
    return int(std::count_if(lines_.begin(), lines_.end(),
                             [&](const LogLine& l) { return l.text.find(text) != std::string::npos; }));
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    return int(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && (text.empty() || l.text.find(text) != std::string::npos);
    }));
}

}  // namespace engine
