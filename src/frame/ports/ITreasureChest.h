#pragma once
// What the bosses ask of a chest made by ILootManager::GenerateChest
// (TreasureChest, in the loot folder): one more loot object to hold, such as
// the mascot of a boss chest. Found with GetComponent<ITreasureChest>() on
// the chest's object.

namespace engine {
class GameObject;
}

namespace game {

class ITreasureChest {
public:
    virtual ~ITreasureChest() = default;
    // Host: the object is held in the chest, hidden until it opens; nothing
    // for an empty object.
    virtual void AddLoot(engine::GameObject* loot) = 0;
};

}  // namespace game
