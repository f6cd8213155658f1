#pragma once
// The music player: one track at a time. Its rules (level themes, fight and
// boss tracks) come with the audio work; the manager host only needs it to
// exist from start-up, and the run state machine stops the music on game over.

#include "engine/core/Component.h"

namespace game {

class BGMManager : public engine::Component {
public:
    // The world's music player, made from the "BGMManager" template on first
    // use and kept across scene loads.
    static BGMManager* SharedInstance();

    void Stop();
};

}  // namespace game
