#pragma once
// A world with creatures in it, and buff kinds that record what is done to
// them: the set-up of the creature tests. Creatures here live in a world
// without a session, where the host's rules run and broadcasts run at once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "creatures/Buff.h"
#include "creatures/CreatureObject.h"
#include "frame/pool/PoolManager.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/World.h"
#include "support/TestSupport.h"

namespace game::creaturetest {

// Appends "<name> <hook>" to a shared log for the hooks tests look at.
struct LoggedBuff : Buff {
    LoggedBuff(std::vector<std::string>* log, std::string name, int priority = 0)
        : log(log), name(std::move(name)) {
        Priority = priority;
    }
    std::vector<std::string>* log;
    std::string name;
    bool castResult = true;
    std::function<void(LoggedBuff&)> onUpdate, onBeforeKilled, onRemove;
    std::function<float(float)> onDamage;

    void Note(const std::string& hook) const {
        if (log) log->push_back(name + " " + hook);
    }
    bool OnCast(CreatureObject& c) override {
        Note("cast");
        return castResult && Buff::OnCast(c);
    }
    void Merge(Buff& other) override {
        Note("merge");
        Buff::Merge(other);
    }
    void Update(float t) override {
        Note("tick");
        if (onUpdate) onUpdate(*this);
        Buff::Update(t);
    }
    void OnRemoveInside() override {
        Note("remove");
        if (onRemove) onRemove(*this);
        Buff::OnRemoveInside();
    }
    float OnDamage(DamageInfo info) override { return onDamage ? onDamage(info.damage) : info.damage; }
    void BeforeKilled() override {
        Note("beforeKilled");
        if (onBeforeKilled) onBeforeKilled(*this);
    }
    void AfterKilled() override { Note("afterKilled"); }
};

struct OtherLoggedBuff : LoggedBuff {
    using LoggedBuff::LoggedBuff;
};
struct DerivedLoggedBuff : LoggedBuff {
    using LoggedBuff::LoggedBuff;
};
struct LoggedResident : ResidentBuff {};

class CreatureTest : public testing_support::WorldTest {
protected:
    void SetUp() override { engine::BuildPaths::UseDefaultResourcePaths(); }

    // A started creature (Init has run) at a place; with a body, a dynamic
    // circle of radius 0.3 on it.
    CreatureObject* Creature(Faction faction = Faction::Monster, engine::Vector2 at = {}, bool body = false,
                             const std::string& name = "Creature");
    template <class T = LoggedBuff, class... A>
    std::shared_ptr<T> MakeBuff(A&&... a) {
        return std::make_shared<T>(&log, std::forward<A>(a)...);
    }
    // The world's object pool with only these effect pools; "Test/FX" is an
    // empty template they may use.
    PoolManager* Pools(std::vector<PoolObject> fx);
    // One frame of `dt` seconds.
    void Frame(double dt = 1.0 / 60.0) { world.Step(dt); }

    std::vector<std::string> log;
};

}  // namespace game::creaturetest
