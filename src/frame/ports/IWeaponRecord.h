#pragma once
// Weapon.Deserialize, class-wide: a weapon rebuilt (made, set to its saved
// star rate, spawned) from its save record. The weapons folder sets the
// reader; the player slots, the room's floor loot and the weapon shop read
// through it. Nothing, logged by the reader, for a record whose key names no
// weapon: the caller skips that record and goes on.

#include <functional>

#include "frame/data/Json.h"

namespace engine {
class GameObject;
}

namespace game {

struct WeaponRecord {
    using Reader = std::function<engine::GameObject*(const Json& record)>;
    static void SetReader(Reader r) { ReaderRef() = std::move(r); }
    static engine::GameObject* Deserialize(const Json& record) { return ReaderRef() ? ReaderRef()(record) : nullptr; }

private:
    static Reader& ReaderRef() {
        static Reader r;
        return r;
    }
};

}  // namespace game
