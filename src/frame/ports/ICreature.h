#pragma once
// What the frame reads of a creature. The creature base (CreatureObject, in
// the creatures folder) implements it; events carry creatures as this
// interface so the frame's managers can react to them without depending on
// the later subsystems. Code that knows CreatureObject casts down to it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "frame/ports/CombatRecords.h"

namespace engine {
class TrackEntry;
class Transform;
}  // namespace engine

namespace game {

class ICreature {
public:
    virtual ~ICreature() = default;

    virtual int ID() const = 0;
    // The creature's template key (its row in the enemy table, or the
    // character's creature key).
    virtual const std::string& Key() const = 0;
    virtual Faction GetFaction() const = 0;
    virtual bool IsAlive() const = 0;
    virtual bool IsLeader() const = 0;
    // A boss (BossObject).
    virtual bool IsBoss() const = 0;
    // Summoned by a leader or a boss: its kill credits no weapon.
    virtual bool IsMinion() const = 0;
    virtual float HpMax() const = 0;
    // Adds to the maximum and the current health alike.
    virtual void MaxHPChange(float value) = 0;
    // Starts the creature's death; isKilled false when it is only removed.
    // False when it was not alive or a buff revived it.
    virtual bool TryDead(bool isKilled) = 0;

    // Damage immunity: hits are ignored while any key is held ("FadeIn"
    // while the scene fade waits for the peers).
    virtual void SetCanNotBeHurt(const std::string& key) = 0;
    virtual void SetCanBeHurt(const std::string& key) = 0;
    // Raised on every peer after the death effects of a kill.
    virtual engine::Signal<>& AfterKilled() = 0;
    // The point aimed at and where effects attach (the root when the
    // creature has no "Center" child).
    virtual engine::Transform& Center() const = 0;
    // Plays the named skeleton animation on a track (nothing when the
    // skeleton lacks it); isReset empties the track when it ends, and a
    // running animation of the same name restarts only with isInterrupt.
    virtual std::shared_ptr<engine::TrackEntry> PlayAnimation(int trackId, const std::string& aniName, bool isLoop,
                                                              bool isReset, bool isInterrupt) = 0;
    // The length in seconds of the skeleton's animation of that name; none
    // when the skeleton has no such animation.
    virtual std::optional<float> AnimationDuration(std::string_view aniName) const = 0;
    // Stops and plays the idle animation (host).
    virtual void Idle() = 0;
    // A knock-back: an impulse the moving peer adds to the creature's motion.
    virtual void Push(engine::Vector2 impulse) = 0;
};

// The creature's object: every creature is a component.
inline engine::GameObject* GameObjectOf(ICreature* c) {
    auto* comp = dynamic_cast<engine::Component*>(c);
    return comp ? &comp->gameObject() : nullptr;
}

}  // namespace game
