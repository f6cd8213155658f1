#pragma once
// Shared helpers with no state of their own: weighted choice, random offsets,
// conversions, time strings, and routines that outlive their caller.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Component;
class Controller;
class GameObject;
class InputPlayer;
class Transform;
}  // namespace engine

namespace game {

class Config;
class ICreature;

struct GlobalFunction {
    // A random index, each weight's share of the sum being its chance. Zero
    // weights are never chosen (unless nothing qualifies: then 0). Empty: 0.
    static int Choose(std::span<const float> probs);
    // A vector in the x-y plane at a whole-degree angle, of a length in
    // [minRange, maxRange].
    static engine::Vector3 GetRandomOffset(float minRange, float maxRange);

    // A free spot near `originPos`: rings from minDistance on, `radius` apart,
    // 18 tries each at shifted random angles; the first spot the level's
    // out-of-map test accepts for a circle of `radius` (at least 0.3). When
    // none fits, the search is repeated with half the radius while it is above
    // 1. Nothing when no ring fits (or no out-of-map test is loaded). A
    // negative or non-finite radius, or a non-finite distance, is refused
    // (logged) and gives the starting position back.
    static std::optional<engine::Vector3> FindSafePos(engine::Vector3 originPos, float radius, float minDistance,
                                                      float maxDistance);
    // Whether a circle around a point is outside the walkable room; the level
    // flow registers it (EnemySpawn::IsOutMap). Returns the previous test.
    using OutMapTest = bool (*)(engine::Vector3 position, float radius);
    static OutMapTest SetOutMapTest(OutMapTest test);
    // The creatures behind every trigger collider of the layer "Enemy" that
    // overlaps the circle, in the physics query's order (a creature with two
    // such colliders is listed twice).
    static std::vector<ICreature*> GetAreaEnemy(engine::Vector3 pos, float range);

    // Throws an object in an arc onto endPos (a chest's or seller's loot):
    // drawn on top and not usable on the way; afterwards its drawing layers
    // are restored (with targetOrder as their order, when given), it sits
    // exactly at endPos and callback runs.
    static void DropSomeThing(engine::GameObject* go, engine::Vector3 endPos, std::optional<int> targetOrder,
                              std::function<void()> callback);

    // Controller assignment: `target` takes every controller of every other
    // input player (the system player's unclaimed ones too), and afterwards
    // owns every connected joystick, the mouse and the keyboard, also one
    // that no input player held.
    static void AddAllControllerToPlayer(engine::InputPlayer& target);
    static void AddPlayerControllerToPlayer(engine::InputPlayer& source, engine::InputPlayer& target);
    // A joystick, the mouse or the keyboard moves to `target` alone, and
    // `target`'s play map (category 0) for its kind is switched on: the
    // manager host switches the keyboard's and the mouse's off at start, and
    // a controller handed over is one to play with. Other kinds are ignored.
    static void AddControllerToPlayer(engine::Controller& controller, engine::InputPlayer& target);

    // 20 x the natural logarithm of the ratio, never below -80 (0 gives -80).
    static float GetDbByRatio(float ratio);
    // The local scale that gives `lossyScale` under `parent` (none, or a parent
    // with a zero scale component, leaves it unchanged).
    static engine::Vector3 GetLocalScale(const engine::Transform* parent, engine::Vector3 lossyScale);
    // Shrinks `size` into `maxSize` keeping its aspect; never enlarges.
    static engine::Vector2 GetMaxSize(engine::Vector2 size, engine::Vector2 maxSize);

    // "mm:ss:hh" (minutes are not wrapped into hours).
    static std::string TimeToString(float time);
    // "mm:ss" and the hundredths in a smaller rich-text size.
    static std::string TimeToStringSpecial(float time);
    // "m:ss".
    static std::string TimeToStringShort(float time);

    // Makes an object kept across scene loads belong to the active scene again.
    static void CanDestroyOnLoad(engine::GameObject* go);

    // Runs the routine on a throw-away carrier object (kept across scene loads
    // when dontDestroy; otherwise it ends with the current scene), destroyed
    // when the routine ends. The returned action stops it at once; after the
    // end it does nothing.
    static std::function<void()> StartRoutine(engine::Routine routine, bool dontDestroy);
    // Runs `routine` on `component` to its end, then `endAction`, then destroys
    // the component's object.
    static engine::Routine RoutineAddon(engine::Component* component, engine::Routine routine,
                                        std::function<void()> endAction);
    // A fresh read of the static tables; nothing, without a log line, when
    // the table file is missing, has no valid header or cannot be read.
    static std::unique_ptr<Config> GetConfig();

    // Runs `action` once every connection is ready, if `netBehaviour` still
    // exists then.
    static void WaitForRpc(engine::Component* netBehaviour, std::function<void()> action, bool dontDestroy);

    // Host: shows the small or large attack warning on every peer, only while
    // no hard mode is active.
    static void GetAttackWarningS(engine::Vector3 pos, engine::Quaternion rot, float maxDistance, float fixedDistance);
    static void GetAttackWarningL(engine::Vector3 pos, engine::Quaternion rot, float maxDistance, float fixedDistance);
};

}  // namespace game
