#pragma once
// Something that keeps the current room closed while it runs (an encounter,
// a boss, a rescue cage, a treasure trap). It registers itself with the level
// flow (ILevelManager::RegisterTask); its own ending, OnFinishTask, removes it
// again (UnregisterTask). The first task of a room closes the exits, the last
// one's removal opens them.

namespace game {

class ITask {
public:
    virtual ~ITask() = default;
    virtual void OnFinishTask() = 0;
};

}  // namespace game
