#pragma once
// An object's entry in the stored state of its room (StorageItem, in the loot
// folder), as the frame's components use it: read and write members by key,
// and register a writer (run when the room is stored) and a reader (run at
// once when the room is being restored). The loot library registers the
// maker that adds one to an object; until then there is none, and what
// would be stored is chosen afresh on every visit.

#include <functional>
#include <string>

#include "frame/data/Json.h"

namespace engine {
class GameObject;
}

namespace game {

class IStorageItem {
public:
    virtual ~IStorageItem() = default;

    // The member of the entry; nothing when absent (or when there is no entry).
    virtual Json GetData(const std::string& key) const = 0;
    virtual void SetData(const std::string& key, Json value) = 0;
    // Adds the writer to those run when the room is stored; when the room is
    // being restored, takes its stored entry and runs the reader at once.
    virtual void Setup(std::function<void()> writer, std::function<void()> reader) = 0;

    // The entry's key: the object's name and its position when the item came
    // to life, times 100 and rounded (halves to even), as "Name(x, y, z)".
    virtual const std::string& StorageID() const = 0;
    // The room is being stored: the entry starts empty, the writers fill it,
    // and the store takes the result.
    virtual Json WriteEntry() = 0;

    // The entry already on the object, else one the registered maker adds;
    // nothing while no maker is registered.
    static IStorageItem* Take(engine::GameObject& go);
    using Maker = IStorageItem* (*)(engine::GameObject& go);
    // Returns the maker it replaces.
    static Maker SetMaker(Maker maker);
};

}  // namespace game
