/*
 * Turns an exception caught by Guarded into one log line, then folds identical failures into a
 * count. guard_detail::Report finds the world through the culprit and hands the failure to that
 * world's FailureLog, which keys its tallies by site, described culprit and message. Tick and
 * Flush write the counts later.
 */
#include "engine/core/Guard.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace engine {

Culprit Culprit::Listener(const std::type_info& target, const std::type_info& event) {
    Culprit c(target);
    c.kind_ = Kind::Listener;
    c.event_ = &event;
    return c;
}

std::string Culprit::Describe() const {
    switch (kind_) {
        case Kind::None: return {};
        case Kind::Component:
            return fmt::format("{} on '{}'", component_->TypeName(), component_->gameObject().path());
        case Kind::Type: return TypeName(*type_);
        case Kind::Listener: return fmt::format("{} (listening to {})", TypeName(*type_), TypeName(*event_));
        case Kind::Text: return std::string(text_);
    }
    return {};
}

World* Culprit::world() const {
    if (kind_ == Kind::Component) return &component_->world();
    return World::Current();
}

void FailureLog::Write(const Key& k, const Tally& t, uint64_t repeats) const {
    const auto& [what, who, message] = k;
    std::string line = fmt::format("{} failed", what);
    if (repeats) line += fmt::format(" {} more time{}", repeats, repeats == 1 ? "" : "s");
    if (!who.empty()) line += " in " + who;
    if (t.hasMessage) line += ": " + message;
    Log::WriteIn(world_, LogLevel::Error, line);
}

void FailureLog::Report(std::string_view what, const Culprit& who, const char* message, uint64_t frame) {
    Key key{std::string(what), who.Describe(), message ? message : ""};
    auto it = tallies_.find(key);
    if (it == tallies_.end()) {
        Tally t{message != nullptr, 0, frame};
        // Must come before the emplace, which moves the key away.
        Write(key, t, 0);
        if (tallies_.size() < kMaxKinds) tallies_.emplace(std::move(key), t);
        return;
    }
    // Only the step from 0 to 1 repeats raises pending_, so it counts kinds and not failures:
    // three repeats of one kind add 1.
    if (it->second.repeats++ == 0) ++pending_;
}

void FailureLog::Tick(uint64_t frame) {
    if (pending_ == 0) return;
    for (auto& [key, t] : tallies_) {
        // A kind last written at frame 100 is due again at frame 700, when 700 - 100 is no longer
        // below 600.
        if (t.repeats == 0 || frame - t.lastReport < kRepeatReportFrames) continue;
        Write(key, t, t.repeats);
        t.repeats = 0;
        t.lastReport = frame;
        --pending_;
    }
}

void FailureLog::Flush() {
    for (auto& [key, t] : tallies_)
        if (t.repeats) {
            Write(key, t, t.repeats);
            t.repeats = 0;
        }
    pending_ = 0;
}

void guard_detail::Report(std::string_view what, const Culprit& who, const char* message) {
    if (World* w = who.world()) {
        w->failures_.Report(what, who, message, w->time().frameCount);
        return;
    }
    // This log lives for one call and remembers nothing, so without a world each failure is
    // written in full.
    FailureLog("no world").Report(what, who, message, 0);
}

}  // namespace engine
