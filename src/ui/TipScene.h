#pragma once
// The tips the tip scene announces after a first win at some hard-mode
// degrees: what the win has opened. The game-clear screen queues them before
// it loads the scene; the scene shows them in order and empties the list.

#include <vector>

namespace game {

enum class TipType { HardModeOpen = 0, HardModeMore = 1, BossRushOpen = 2 };

class TipScene {
public:
    // Waiting to be shown, in order; process-wide, as the scene that shows
    // them is loaded after the screen that queued them is gone.
    static inline std::vector<TipType> tips;

    // Loads the tip scene through the room-state store (no callback); while
    // there is none, through the scene fade.
    static void Load();
};

// What a single-player win at hard-mode degree `degree` opens, given that
// degree's win count with this one: the first at 0 opens the hard modes, at
// 3 more of them and the boss rush, at 6 more of them; nothing otherwise.
std::vector<TipType> TipsAfterWin(int degree, int passCount);

}  // namespace game
