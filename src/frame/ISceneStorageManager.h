#pragma once
// What the frame asks of the room-state store (SceneStorageManager, in the
// level folder), which fills ServiceSlot<ISceneStorageManager> (or registers
// its maker) so that the frame finds it.

#include <functional>
#include <string>

#include "frame/ServiceSlot.h"

namespace game {

class ISceneStorageManager {
public:
    virtual ~ISceneStorageManager() = default;
    // Forgets the current room's save key, then loads the scene through the
    // scene fade; `callback` runs once the screen is covered, before the
    // scene changes.
    virtual void LoadNewScene(const std::string& sceneName, std::function<void()> callback) = 0;

    static ISceneStorageManager* SharedInstance() { return ServiceSlot<ISceneStorageManager>::Get(); }
};

}  // namespace game
