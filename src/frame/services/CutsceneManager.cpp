/*
 * Runs scripted routines side by side and brackets them with one pair of events. AddTask wraps a
 * routine in a shared task, lists it and starts Steps, which advances the routine and raises
 * Finished at its end; that signal leads to TaskEnd, which drops the task and closes the cut-scene
 * once the list is empty. The flag isCutSceneRunning_ keeps the two events paired.
 */
#include "frame/services/CutsceneManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/World.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"

namespace game {
namespace {
struct RunnerRef {
    engine::Ref<CutsceneManager> runner;
};
}  // namespace

CutsceneManager* CutsceneManager::Instance() {
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    RunnerRef& r = w->Singleton<RunnerRef>();
    if (!r.runner) {
        engine::GameObject* go = w->CreateGameObject("CutsceneManager");
        w->DontDestroyOnLoad(go);
        r.runner = engine::MakeRef(go->AddComponent<CutsceneManager>());
    }
    return r.runner.get();
}

void CutsceneManager::TaskState::Start(engine::Component& runner, const std::shared_ptr<TaskState>& self) {
    running_ = true;
    runner.StartRoutine(Steps(self));
}

// The routine holds its own shared pointer, so the task outlives its removal from the list by
// ClearTask or TaskEnd.
engine::Routine CutsceneManager::TaskState::Steps(std::shared_ptr<TaskState> self) {
    while (self->running_) {
        bool more = self->co_.MoveNext();
        if (auto e = self->co_.TakeError()) engine::Guarded("Cut-scene", typeid(TaskState), [&] { std::rethrow_exception(e); });
        if (!more) {
            self->running_ = false;
            break;
        }
        // The sequence's own wait (a delay, a condition, a nested routine)
        // holds the task until it is over.
        engine::Wait wait = self->co_.Current();
        co_await std::move(wait);
    }
    self->Finished.Raise(*self);
}

void CutsceneManager::AddTask(engine::Routine co, std::function<void()> callback) {
    if (!isCutSceneRunning_) {
        EventDispatcher::Instance().Raise(CutscenePlayEvent{});
        isCutSceneRunning_ = true;
    }
    auto task = std::make_shared<TaskState>(std::move(co));
    // Connected before TaskEnd: a callback that adds a follow-up sequence does so while this task
    // is still listed, so no end event falls between the two.
    if (callback) task->Finished.Connect([callback = std::move(callback)](TaskState&) { callback(); });
    engine::Ref<CutsceneManager> self(this);
    task->Finished.Connect([self](TaskState& t) {
        if (self) self->TaskEnd(t);
    });
    // Listed before the first step runs: a sequence that ends in that step
    // must find itself in the list, or the cut-scene would never end.
    taskList.push_back(task);
    task->Start(*this, task);
}

void CutsceneManager::TaskEnd(TaskState& task) {
    auto it = std::find_if(taskList.begin(), taskList.end(), [&](const auto& t) { return t.get() == &task; });
    if (it != taskList.end()) taskList.erase(it);
    // After ClearTask a stopped task still arrives here, but it is no longer listed and the flag
    // is down, so the end event isn't raised twice.
    if (taskList.empty() && isCutSceneRunning_) {
        isCutSceneRunning_ = false;
        EventDispatcher::Instance().Raise(CutsceneEndEvent{});
    }
}

void CutsceneManager::ClearTask() {
    for (const auto& t : taskList) t->Stop();
    taskList.clear();
    if (isCutSceneRunning_) {
        isCutSceneRunning_ = false;
        EventDispatcher::Instance().Raise(CutsceneEndEvent{});
    }
}

}  // namespace game
