#pragma once
// The base of every event record. Records are small objects with public
// fields, made by the raiser for one raise and not kept by the dispatcher.

namespace game {

struct Event {
    virtual ~Event() = default;
};

}  // namespace game
