#pragma once
// A networked marker of a room that, a while after it starts, creates a few
// enemies of one kind on its spot at once, shows a puff of smoke, and goes
// away. It acts once, on the host.

#include "engine/net/NetworkBehaviour.h"
#include "frame/data/EnemyType.h"

namespace game {

class DelaySpawn : public engine::NetworkBehaviour {
public:
    float delay = 2;
    EnemyType type = EnemyType::Pear_Yellow;
    int count = 1;
    float timer = 0;

    void Start() override;
    // Host: counts the time and, past the delay, creates the enemies and
    // removes the marker.
    void Update() override;

private:
    bool done_ = false;
};

}  // namespace game
