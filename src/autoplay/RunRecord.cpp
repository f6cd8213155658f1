/*
 * Turns the result of a run into an exit code and printable lines, and merges the records of two
 * players into one. The functions work on plain values without touching the game, and SummaryLine
 * takes its closing words from OutcomeName.
 */
#include "autoplay/RunRecord.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace autoplay {

int ExitCode(Outcome outcome) {
    switch (outcome) {
        case Outcome::BossKilled: return 0;
        case Outcome::Died: return 2;
        case Outcome::Stuck: return 3;
        case Outcome::Playing: break;
    }
    // Reached for a run still marked Playing; the code differs from those of death and of getting
    // stuck.
    return 4;  // ended before it was over: the process was stopped
}

const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::BossKilled: return "boss killed";
        case Outcome::Died: return "died";
        case Outcome::Stuck: return "stuck";
        case Outcome::Playing: break;
    }
    return "stopped";
}

std::string RunRecord::SummaryLine() const {
    std::string who;
    for (const std::string& c : characters) who += (who.empty() ? "" : "+") + c;
    if (who.empty()) who = "no character";
    std::string through;
    for (const std::string& p : phases) through += (through.empty() ? "" : "+") + p;
    // Two characters "a" and "b" with phases "title" and "run" give "a+b, title+run"; without
    // phases the comma goes too.
    if (!through.empty()) who += ", " + through;
    std::string line = fmt::format("autoplay: seed {}, {}, rooms cleared {}, kills {}, coins {}, cards {}, "
                                   "buffs cast {}, game {:.1f} s, wall {:.1f} s, {}",
                                   seed, who, roomsCleared, kills, coins, cards, buffsCast, gameSeconds, wallSeconds,
                                   OutcomeName(outcome));
    // Place and reason are added only for a run that fell short, as in "stuck in hub: no
    // progress".
    if (outcome != Outcome::BossKilled && !where.empty()) line += " in " + where;
    if (outcome != Outcome::BossKilled && !reason.empty()) line += ": " + reason;
    return line;
}

std::string RunRecord::BuffKindsLine() const {
    std::vector<std::pair<std::string, int>> kinds(buffsByKind.begin(), buffsByKind.end());
    // The map hands the kinds over in name order and the stable sort keeps that order among equal
    // counts: A 3, B 12, C 3 becomes "B 12, A 3, C 3".
    std::stable_sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string list;
    for (const auto& [name, n] : kinds) list += fmt::format("{}{} {}", list.empty() ? "" : ", ", name, n);
    return "autoplay: buffs cast by kind: " + (list.empty() ? std::string("none") : list);
}

// Starts as a copy of the first record, so the seed, phases, place and reason are the first
// player's. Shared counts take the larger value, since adding them would count a room or kill
// twice: 6 and 5 rooms give 6, while 10 and 15 coins give 25.
RunRecord PairRecord(const RunRecord& first, const RunRecord& second) {
    RunRecord r = first;
    r.characters.insert(r.characters.end(), second.characters.begin(), second.characters.end());
    r.roomsCleared = std::max(first.roomsCleared, second.roomsCleared);
    r.kills = std::max(first.kills, second.kills);
    // Total and kinds move together, so that the list by kind still belongs to the total; a tie
    // keeps the first player's.
    if (second.buffsCast > first.buffsCast) {
        r.buffsCast = second.buffsCast;
        r.buffsByKind = second.buffsByKind;
    }
    r.coins = first.coins + second.coins;
    r.cards = first.cards + second.cards;
    r.gameSeconds = std::max(first.gameSeconds, second.gameSeconds);
    r.wallSeconds = std::max(first.wallSeconds, second.wallSeconds);
    // Only a win of the second player changes the outcome: died and stuck stay died, died and boss
    // killed become boss killed.
    if (second.outcome == Outcome::BossKilled) r.outcome = Outcome::BossKilled;
    if (r.outcome == Outcome::BossKilled) r.where.clear(), r.reason.clear();
    return r;
}

}  // namespace autoplay
