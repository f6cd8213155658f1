#pragma once
// The cut-scene runner: short scripted sequences (the fade and scene change,
// the players' walk into a room or out of the hub's tent), each a routine
// advanced once per frame on the runner's persistent object. While at least
// one runs the game is in a cut-scene: CutscenePlayEvent comes when the first
// starts, CutsceneEndEvent when the last ends (or on ClearTask); input, pets
// and the map hold still in between.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

namespace game {

class CutsceneManager : public engine::Component {
public:
    // One running sequence.
    class TaskState {
    public:
        explicit TaskState(engine::Routine co) : co_(std::move(co)) {}

        // End handlers, called with the task in the order they were attached,
        // once the sequence has finished or was stopped.
        engine::Signal<TaskState&> Finished;

        bool Running() const { return running_; }
        // Starts the step routine on the runner; its first step runs at once.
        void Start(engine::Component& runner, const std::shared_ptr<TaskState>& self);
        // Noticed at the next step: a wait under way still elapses, then the
        // end handlers run without advancing the sequence again.
        void Stop() { running_ = false; }

    private:
        static engine::Routine Steps(std::shared_ptr<TaskState> self);
        engine::Routine co_;
        bool running_ = false;
    };

    // The runner, made on first use on a persistent object "CutsceneManager".
    static CutsceneManager* Instance();

    // Starts a sequence; `callback` (may be empty) runs when it ends, before
    // the runner's own end step.
    void AddTask(engine::Routine co, std::function<void()> callback = {});
    // Stops every sequence and ends the cut-scene at once; the stopped
    // sequences still run their callbacks at their next step.
    void ClearTask();
    bool IsCutSceneRunning() const { return isCutSceneRunning_; }

    // The started tasks in start order.
    std::vector<std::shared_ptr<TaskState>> taskList;

private:
    void TaskEnd(TaskState& task);
    bool isCutSceneRunning_ = false;
};

}  // namespace game
