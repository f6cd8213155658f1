#pragma once
// A decorator that records when its child last ran. It lets the child run
// while the child's last report is Running or not yet given, and keeps that
// report across its own starts, so once the child has finished a run the
// decorator answers with that result without running it again. `cdDuration`
// is carried for the tree data; the child is not gated on it.

#include "engine/bt/Task.h"

namespace game {

class CDEvaluator : public engine::bt::Decorator {
public:
    float cdDuration = 0;
    void DeclareParameters(engine::bt::TaskParameters& p) override { p.Add("cdDuration", cdDuration); }
    // Stamps the game time when the decorator ends.
    void OnEnd() override;

    float lastTime() const { return lastTime_; }
    engine::bt::TaskStatus recordedStatus() const { return recorded_; }

protected:
    bool CanExecute() override;
    void OnChildExecuted(engine::bt::TaskStatus s) override { recorded_ = s; }
    engine::bt::TaskStatus Decorate(engine::bt::TaskStatus s) override;

private:
    float lastTime_ = 0;
    engine::bt::TaskStatus recorded_ = engine::bt::TaskStatus::Inactive;
};

}  // namespace game
