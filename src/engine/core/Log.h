#pragma once
// The game's log: information, warning and error, the game's messages as they
// stand. Backed by spdlog; tests read what was logged through LogCapture.

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {
// Every line names the world that speaks ("[host] ..."), the current one
// unless given; lines logged with no world current carry no name.
void Write(LogLevel level, std::string_view text);
void WriteIn(std::string_view world, LogLevel level, std::string_view text);

template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

// Lowest level written to the console (captures always see everything; while
// a capture lives, nothing goes to the console).
void SetConsoleLevel(LogLevel level);
void SetConsoleEnabled(bool on);
}  // namespace Log

// Collects every line logged while it lives (nested captures all collect),
// in place of the console.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // Lines containing the given text, at the given level or any.
    int Count(std::string_view text) const;
    int Count(LogLevel level, std::string_view text = {}) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear() { lines_.clear(); }

private:
    friend void Log::WriteIn(std::string_view, LogLevel, std::string_view);
    std::vector<LogLine> lines_;
};

}  // namespace engine
