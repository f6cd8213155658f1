#pragma once
// The encounter of one room. Its children are its waves (every child but the
// last, in order) and, last, the layer of extra enemies that deeper rooms of
// a level add after each wave. While it fights it is a room task, which keeps
// the room locked; when the last wave is cleared it signals the clear and
// shows the chest it prepared. The index of the next wave is the room's
// stored state, so a cleared room comes back cleared. Host only: on a guest
// the encounter never starts.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/events/EventDispatcher.h"
#include "frame/ports/ITask.h"

namespace engine {
class GameObject;
}

namespace game {

class EnemySpawnLayer;
class IStorageItem;
struct MonsterReduceEvent;

class EnemySpawnGroup : public engine::Component, public ITask {
public:
    // --- settings (scene) -------------------------------------------------------------
    // Extra enemies after each wave; the room's place on its level replaces it.
    int additionalNumber = 0;
    // The most living enemies at which the next wave may come early.
    int spawnNextCount = 3;

    // --- state ------------------------------------------------------------------------
    std::vector<engine::Ref<EnemySpawnLayer>> layerList;
    engine::Ref<EnemySpawnLayer> additionalLayer;
    // The next wave to play; the stored "SpawnIndex".
    int spawnIndex = 0;
    bool isSpawning = false;
    engine::Ref<engine::GameObject> chest;

    // Rebuilds the waves and the extra layer from the children (an empty
    // "AdditionalLayer" is made for a group without children).
    void Refresh();
    // Plays wave `groupIndex` and its extra enemies; then the next-wave rule
    // runs once, so a wave that brought nobody (or lost everyone while it
    // came) does not leave the room locked.
    engine::Routine Spawn(int groupIndex);
    // The next-wave rule, on every death of a non-player creature.
    void OnMonsterReduce(const MonsterReduceEvent& e);
    // The encounter ends: the room task goes (opening the room when it was
    // the last), the clear effect plays and the chest shows. Only the first
    // end does anything.
    void OnFinishTask() override;

    // Takes the object's stored entry ("SpawnIndex").
    void Awake() override;
    // Sets the encounter up once every connection is ready.
    void Start() override;
    // The room is left: stop listening and drop the task without effects.
    void OnDestroy() override;

private:
    engine::Routine SetUp();
    void StartWave();
    // Living non-player creatures of the run's scene.
    static int LivingMonsters();

    IStorageItem* storage_ = nullptr;
    EventDispatcher::Subscription onMonsterReduce_;
};

}  // namespace game
