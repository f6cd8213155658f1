#pragma once
// An object's entry in the stored state of its room. The owner hands over a
// writer and a reader once (Setup); when the room is stored the entry starts
// empty and the writers fill it by key, and when the room is entered again
// the reader runs at once with the stored entry. The entry's key is the
// object's name and where it stood when the item came to life, so the same
// object of the same scene finds its entry on every visit.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "frame/data/Json.h"
#include "frame/ports/IStorageItem.h"

namespace game {

class StorageItem : public engine::Component, public IStorageItem {
public:
    StorageItem() = default;
    // A copy starts afresh: its writers and entry belong to the original's owner.
    StorageItem(const StorageItem& o) : Component(o) {}

    // The owners' writers, run in order when the room is stored.
    std::vector<std::function<void()>> OnSerialize;
    // The entry in the room's record; nothing (null) before the room was
    // stored or restored.
    Json Data;

    // "Name(x, y, z)": the position times 100, each coordinate rounded to the
    // nearest integer, halves to even.
    static std::string MakeStorageID(const std::string& name, engine::Vector3 position);

    Json GetData(const std::string& key) const override;
    // Starts an entry when there is none, so a write is never lost.
    void SetData(const std::string& key, Json value) override;
    // Keeps the writer; when the room is being restored, takes the stored
    // entry (nothing when the record has none) and runs the reader at once;
    // then registers with the room-state store.
    void Setup(std::function<void()> writer, std::function<void()> reader) override;
    const std::string& StorageID() const override { return storageID; }
    Json WriteEntry() override;

    // Fixes the id where the object stands as it comes to life.
    void Awake() override;
    // Leaves the store's list, so that storing the room never reaches a dead item.
    void OnDestroy() override;

private:
    void FixStorageID();

    std::string storageID;
    bool idFixed = false;
};

}  // namespace game
