#pragma once
// What an automatic run keeps of itself: when it last made progress, and the
// one line it prints at its end. Plain data, so the rules can be tested alone.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace autoplay {

// Game time without a room change, a kill or a pick-up after which a run is
// called stuck. A boss fight calls minions and a long room calls waves, so
// a fight that is going anywhere makes progress well inside this.
inline constexpr double kStuckSeconds = 120;
// Game time after which a run that still makes progress is called stuck all
// the same (a loop that picks something up now and then).
inline constexpr double kLongestRunSeconds = 60 * 60;

enum class Outcome {
    Playing,
    BossKilled,  // the boss died and the player stood beyond it: the end of the levels that exist
    Died,
    Stuck,
};

// How the process ends for a run: 0 only for a run that reached the end.
int ExitCode(Outcome outcome);
const char* OutcomeName(Outcome outcome);

// Progress over game time.
class ProgressWatch {
public:
    explicit ProgressWatch(double limit = kStuckSeconds) : limit_(limit) {}
    void Progress(double now) { last_ = now; }
    // No progress for `limit` seconds up to `now`.
    bool Stuck(double now) const { return now - last_ >= limit_; }
    double Idle(double now) const { return now - last_; }

private:
    double limit_;
    double last_ = 0;
};

struct RunRecord {
    uint64_t seed = 0;
    std::vector<std::string> characters;
    std::vector<std::string> phases;  // the screens passed through, in order: "title", "select", "tutorial", "hub", "run"
    int roomsCleared = 0;
    int kills = 0;
    int coins = 0;  // picked up over the run
    int cards = 0;  // held at the end
    // Creature buffs cast over the run (held, not merged or refused), all
    // kinds together and by kind name.
    int buffsCast = 0;
    std::map<std::string, int> buffsByKind;
    double gameSeconds = 0;
    double wallSeconds = 0;
    Outcome outcome = Outcome::Playing;
    std::string where;   // the room the run ended in
    std::string reason;  // why a stuck or dead run ended there

    // "autoplay: seed 7, alpha, title+select+tutorial+hub+run, rooms cleared 6, kills 31, coins 40, cards 1,
    // buffs cast 40, game 201.5 s, wall 3.2 s, boss killed". Fields added later go after the last one
    // before "game", as ", NAME VALUE": tools find them by name, never by place.
    std::string SummaryLine() const;
    // Printed just before the summary: "autoplay: buffs cast by kind: BuffDOTBurn 12, BuffFreeze 3", the
    // most cast first ("autoplay: buffs cast by kind: none" when none was).
    std::string BuffKindsLine() const;
};

// The one record of two players of a run on this machine: both characters,
// the coins and cards of both, the rooms, kills and buffs cast both saw; the end reached
// when either reached it, else how the first player's run ended.
RunRecord PairRecord(const RunRecord& first, const RunRecord& second);

}  // namespace autoplay
