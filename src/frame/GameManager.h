#pragma once
// The manager host: the one object of a world that owns the eight core
// managers, starts the persistent services, and drives the managers every
// frame. It is built on the first request for a manager and lives as long as
// its world.

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frame/IManager.h"

namespace engine {
class World;
}

namespace game {

class GameManager : public engine::Component {
public:
    // The core managers by class name, in the order of creation and of every
    // Init, Update and Release pass.
    static constexpr std::array<std::string_view, 8> kManagerOrder = {
        "DataManager",        "LogicManager", "LevelManager",     "LootManager",
        "AchievementManager", "UIManager",    "StatisticManager", "PlatformManager",
    };

    // What is class-wide for the game, kept per world (world.Singleton).
    struct ClassState {
        bool IsIniting = false;
        bool hasPool = false;  // managerPool exists (from build step 6 on)
        std::vector<std::unique_ptr<IManager>> managerPool;
        engine::Ref<GameManager> host;
    };

    // The first manager in list order that is a T (a manager class, a base or
    // an interface), building the host and the manager set on the first call.
    // Nothing while the world is not playing, while the host's services are
    // still being created (before the list exists), or when no manager is a T;
    // no host is built while the world closes.
    template <class T>
    static T* GetManager() {
        for (const auto& m : Managers())
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }
    // The manager list after the same checks as GetManager (empty when none).
    static std::span<const std::unique_ptr<IManager>> Managers();
    // The host of the current world once it is built, else nothing.
    static GameManager* Host();

    // Engine hooks of the host object.
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static ClassState* State(engine::World* w);
    static void BuildHost(engine::World& w, ClassState& s);
    // Build steps 1 to 7, run once on the host component.
    void Init(ClassState& s);
    // Writes what must survive the process going away (background or quit).
    void SaveForExit();
};

}  // namespace game
