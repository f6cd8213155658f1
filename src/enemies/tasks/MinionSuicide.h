#pragma once
// The end of a suicide minion: it plays its animation while its body runs
// to the target (or stays where it is without one), then removes itself.

#include <string>

#include "enemies/tasks/CreatureAction.h"

namespace game {

class MinionSuicide : public CreatureAction {
public:
    std::string animation;
    void DeclareParameters(engine::bt::TaskParameters& p) override { p.Add("animation", animation); }
    void OnStart() override;
};

}  // namespace game
