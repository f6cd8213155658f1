#pragma once
// One guard for game code the engine calls back (component hooks, routines,
// listeners, managers, network handlers): whatever escapes it is logged and
// the caller goes on, so one broken piece never stops the others.
//
//   Guarded("Update", *component, [&] { component->Update(); });
//
// The line names the world, what ran and whom it belongs to:
//   [host] Update failed in game::Door on 'Level/Room 3/Door': no key
// A failure that repeats (the same site, culprit and message, typically every
// frame) is logged in full once; the repeats are counted and reported as
//   [host] Update failed 599 more times in game::Door on 'Level/Room 3/Door': no key
// every kRepeatReportFrames frames while they go on, and when the world ends.

#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <utility>

namespace engine {

class Component;
class World;

// Whom failing code belongs to. Cheap to make; described only on a failure.
class Culprit {
public:
    Culprit() = default;
    Culprit(const Component* c) : kind_(c ? Kind::Component : Kind::None), component_(c) {}  // NOLINT
    Culprit(const Component& c) : Culprit(&c) {}                                              // NOLINT
    Culprit(const std::type_info& t) : kind_(Kind::Type), type_(&t) {}                       // NOLINT
    Culprit(std::string_view text) : kind_(Kind::Text), text_(text) {}                       // NOLINT
    Culprit(const char* text) : Culprit(std::string_view(text)) {}                           // NOLINT
    Culprit(const std::string& text) : Culprit(std::string_view(text)) {}                    // NOLINT
    // A listener of an event: its target's type and the event's type.
    static Culprit Listener(const std::type_info& target, const std::type_info& event);

    // "game::Door on 'Level/Room 3/Door'", "game::LootManager", "" for nobody.
    std::string Describe() const;
    // The world a component culprit lives in; otherwise the current one.
    World* world() const;

private:
    enum class Kind { None, Component, Type, Listener, Text };
    Kind kind_ = Kind::None;
    const Component* component_ = nullptr;
    const std::type_info* type_ = nullptr;
    const std::type_info* event_ = nullptr;
    std::string_view text_;
};

// The failures of one world, so that repeats are folded into a count.
class FailureLog {
public:
    static constexpr uint64_t kRepeatReportFrames = 600;  // 10 s at 60 frames a second
    static constexpr size_t kMaxKinds = 256;               // beyond, failures are logged every time

    explicit FailureLog(std::string worldName) : world_(std::move(worldName)) {}
    // Logs a failure in full the first time, counts it after. `message` is
    // null when what escaped was not a std::exception.
    void Report(std::string_view what, const Culprit& who, const char* message, uint64_t frame);
    // Reports the repeats counted for kRepeatReportFrames or more.
    void Tick(uint64_t frame);
    // Reports every repeat counted so far.
    void Flush();

private:
    using Key = std::tuple<std::string, std::string, std::string>;  // what, who, message
    struct Tally {
        bool hasMessage = true;
        uint64_t repeats = 0;
        uint64_t lastReport = 0;
    };
    void Write(const Key& k, const Tally& t, uint64_t repeats) const;

    std::string world_;
    std::map<Key, Tally> tallies_;
    uint64_t pending_ = 0;  // kinds with repeats not yet reported
};

namespace guard_detail {
void Report(std::string_view what, const Culprit& who, const char* message);
}

// Runs fn; true when it returned normally.
template <class F>
bool Guarded(std::string_view what, const Culprit& who, F&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        guard_detail::Report(what, who, e.what());
    } catch (...) {
        guard_detail::Report(what, who, nullptr);
    }
    return false;
}

template <class F>
bool Guarded(std::string_view what, F&& fn) {
    return Guarded(what, Culprit(), std::forward<F>(fn));
}

}  // namespace engine
