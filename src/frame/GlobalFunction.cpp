/*
 * Provides the frame's shared helpers: random picks and positions, loot throws, controller
 * assignment, size and time conversions, and routines that outlive their caller. The random
 * helpers draw from the current world's generator and fall back to a fixed result when there is no
 * world. The one value kept between calls is the out-of-map test, which has to be registered
 * before FindSafePos can search. WaitForRpc builds on StartRoutine, which wraps a routine in
 * RoutineAddon on a carrier object of its own. Both attack warnings go through one sender that
 * first checks the hard-mode degree.
 */
#include "frame/GlobalFunction.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WholeNumbers.h"
#include "engine/core/World.h"
#include "engine/core/Layers.h"
#include "engine/input/InputManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/core/Template.h"
#include "frame/data/Config.h"
#include "frame/services/EmptyBehaviour.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/ICreature.h"
#include "frame/ports/IInteractiveObject.h"
#include "frame/ports/INetworkManager.h"
#include "frame/LogicManager.h"

namespace game {
namespace {

engine::Random* WorldRandom() {
    engine::World* w = engine::World::Current();
    return w ? &w->random() : nullptr;
}

// At least two digits, as the "00" number format writes them.
void SpawnWarning(std::string_view key, engine::Vector3 pos, engine::Quaternion rot, float maxDistance,
                  float fixedDistance) {
    const auto* logic = GameManager::GetManager<LogicManager>();
    // A missing LogicManager counts as no hard mode, so the warning is still sent.
    if (logic && logic->HardModeDegree() > 0) return;  // hard modes fight without warnings
    if (IClientManager* client = IClientManager::Instance())
        client->RpcSpawnWarning(std::string(key), pos, rot, maxDistance, fixedDistance);
}

// The component is held by a Ref because it may be destroyed during the wait; the test afterwards
// then drops the action.
engine::Routine WaitClients(engine::Ref<engine::Component> netBehaviour, std::function<void()> action) {
    co_await engine::WaitUntil([] { return IsClientsReady(); });
    if (netBehaviour && action) action();
}

// The sign is written apart so that the padding counts digits only: -5 becomes "-05", where a
// plain two-wide format gives "-5".
std::string Two(int v) { return v < 0 ? fmt::format("-{:02}", -v) : fmt::format("{:02}", v); }

struct TimeParts {
    int m, r, h;
};
TimeParts Split(float time) {
    // Toward zero, held within int's range: a time may come from a save or a peer.
    const int s = engine::Mathf::TruncToInt(time);
    // 75.5 gives s = 75, hence 1 minute, 15 seconds and (75.5 - 75) * 100 = 50 hundredths.
    return {s / 60, s % 60, engine::Mathf::TruncToInt((time - static_cast<float>(s)) * 100.0f)};
}

}  // namespace

int GlobalFunction::Choose(std::span<const float> probs) {
    if (probs.empty()) return 0;
    float sum = 0;
    for (float p : probs) sum += p;
    engine::Random* rnd = WorldRandom();
    // Without a world the draw is 0, which lands on the first positive weight when no weight is
    // negative.
    const float draw = rnd ? rnd->Range(0.0f, sum) : 0.0f;
    float running = 0;
    for (size_t i = 0; i < probs.size(); ++i) {
        // Without this skip a draw of exactly 0 would pick a leading zero weight, because a
        // running sum of 0 already reaches it.
        if (probs[i] == 0) continue;
        running += probs[i];
        // With weights 1, 0, 3 a draw of 0.5 stops at index 0, while 2.5 passes it and stops at
        // index 2, where the running sum is 4.
        if (running >= draw) return static_cast<int>(i);
    }
    return 0;
}

engine::Vector3 GlobalFunction::GetRandomOffset(float minRange, float maxRange) {
    engine::Random* rnd = WorldRandom();
    if (!rnd) return {};
    const int angle = rnd->Range(0, 360);
    const float length = rnd->Range(minRange, maxRange);
    // Turning the unit x vector about z keeps the result in the x-y plane: 90 degrees and length 2
    // give about (0, 2, 0).
    return engine::Quaternion::AngleAxis(static_cast<float>(angle), {0, 0, 1}) * engine::Vector3{1, 0, 0} * length;
}

static GlobalFunction::OutMapTest& OutMapTestRef() {
    // A function-local static is set up on first use, so a test can be registered from another
    // file's static initialiser without depending on initialisation order.
    static GlobalFunction::OutMapTest test = nullptr;
    return test;
}

GlobalFunction::OutMapTest GlobalFunction::SetOutMapTest(OutMapTest test) {
    return std::exchange(OutMapTestRef(), test);
}

std::optional<engine::Vector3> GlobalFunction::FindSafePos(engine::Vector3 originPos, float radius, float minDistance,
                                                           float maxDistance) {
    // An infinite or not-a-number radius never halves down to 1 and an
    // infinite distance never runs out of rings: the search would not end.
    // (A negative radius is fine: it is raised to the smallest one below.)
    if (!std::isfinite(radius) || !std::isfinite(minDistance) || !std::isfinite(maxDistance)) {
        engine::Log::Error("FindSafePos refused radius {} and distances {} to {}; keeping the starting position",
                           radius, minDistance, maxDistance);
        return originPos;
    }
    engine::Random* rnd = WorldRandom();
    const OutMapTest outMap = OutMapTestRef();
    if (!rnd || !outMap) return std::nullopt;
    // The lower bound also keeps the ring division below from dividing by zero or a negative
    // number.
    radius = std::max(radius, 0.3f);
    // Radius 3 with distances 1 to 7 tries rings at 1 and 4, since 6 / 3 = 2. Radius 1.5 follows
    // with rings at 1, 2.5, 4 and 5.5, then 0.75 as the last pass because it is no longer above 1.
    for (;;) {
        const float rings = (maxDistance - minDistance) / radius;
        // A fractional count still gets its last ring: 2.5 means c = 0, 1 and 2. With maxDistance
        // not above minDistance no ring is tried at all.
        for (int c = 0; static_cast<float>(c) < rings; ++c) {
            const float distance = minDistance + static_cast<float>(c) * radius;
            for (int i = 0; i < 18; ++i) {
                // The random turn is drawn anew for each try, not once per ring, so the 18 angles
                // can fall close together.
                const float angle = static_cast<float>(i * 20) + rnd->Range(0.0f, 360.0f);
                const engine::Vector3 candidate =
                    originPos + engine::Quaternion::AngleAxis(angle, {0, 0, 1}) * engine::Vector3{1, 0, 0} * distance;
                if (!outMap(candidate, radius)) return candidate;
            }
        }
        if (radius <= 1) return std::nullopt;
        radius /= 2;
    }
}

std::vector<ICreature*> GlobalFunction::GetAreaEnemy(engine::Vector3 pos, float range) {
    std::vector<ICreature*> out;
    const engine::QueryFilter enemies{engine::Layers::GetMask({"Enemy"}), engine::Triggers::Only};
    // The creature is looked up through the parents because a collider may sit on a child object;
    // colliders without one are skipped.
    for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll({pos.x, pos.y}, range, enemies))
        if (auto* creature = c->gameObject().GetComponentInParent<ICreature>()) out.push_back(creature);
    return out;
}

void GlobalFunction::DropSomeThing(engine::GameObject* go, engine::Vector3 endPos, std::optional<int> targetOrder,
                                   std::function<void()> callback) {
    engine::Random* rnd = WorldRandom();
    if (!go || !rnd) return;
    struct Layer {
        engine::Ref<engine::Renderer> renderer;
        std::string layer;
    };
    std::vector<engine::Renderer*> renderers;
    go->GetComponentsInChildren(renderers, true);
    std::vector<Layer> layers;
    for (engine::Renderer* r : renderers) {
        // The layer name has to be read before the next line overwrites it, as the landing step
        // restores it from here.
        layers.push_back({engine::MakeRef(r), r->sortingLayerName()});
        r->SetSortingLayerName("Top");
    }
    engine::Ref<IInteractiveObject> usable(go->GetComponent<IInteractiveObject>());
    if (usable) usable->SetNotInteractive("DropSomeThing", true);
    const float power = rnd->Range(1.3f, 1.6f);
    const float duration = rnd->Range(0.8f, 1.2f);
    // The landing step runs after this function has returned, when the object may be gone. It
    // therefore holds references that it tests one by one, and the callback does not depend on
    // them.
    engine::Ref<engine::GameObject> target(go);
    engine::Tweens::Jump(go->transform(), endPos, power, 1, duration)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([layers = std::move(layers), usable, target, endPos, targetOrder, callback = std::move(callback)] {
            for (const Layer& l : layers)
                if (engine::Renderer* r = l.renderer.get()) {
                    r->SetSortingLayerName(l.layer);
                    if (targetOrder) r->SetSortingOrder(*targetOrder);
                }
            if (usable) usable->SetNotInteractive("DropSomeThing", false);
            if (target) target->transform().SetPosition(endPos);
            if (callback) callback();
        });
}

// The second loop also meets the controllers the first one has just moved, so
// AddControllerToPlayer must bear being repeated for the same pair.
void GlobalFunction::AddAllControllerToPlayer(engine::InputPlayer& target) {
    engine::World* w = engine::World::Current();
    if (!w) return;
    engine::InputManager& input = w->Singleton<engine::InputManager>();
    for (engine::InputPlayer* p : input.GetPlayers(true))
        if (p != &target) AddPlayerControllerToPlayer(*p, target);
    // A controller nobody held (the keyboard and the mouse on a fresh start)
    // is not found through the players.
    for (engine::Controller* c : input.controllers()) AddControllerToPlayer(*c, target);
}

void GlobalFunction::AddPlayerControllerToPlayer(engine::InputPlayer& source, engine::InputPlayer& target) {
    const std::vector<engine::Controller*> held = source.controllers();  // the moves change the list
    for (engine::Controller* c : held) AddControllerToPlayer(*c, target);
}

void GlobalFunction::AddControllerToPlayer(engine::Controller& controller, engine::InputPlayer& target) {
    switch (controller.type()) {
        case engine::ControllerType::Joystick:
        case engine::ControllerType::Mouse:
        case engine::ControllerType::Keyboard:
            target.AddController(controller, true);
            target.SetMapsEnabled(true, 0, controller.type());
            break;
        default: break;
    }
}

float GlobalFunction::GetDbByRatio(float ratio) {
    const float db = 20.0f * std::log(ratio);
    // The test is written so that NaN fails it and gives -80; std::max(db, -80.0f) would let NaN
    // through. A ratio of 1 gives 0, and the floor is reached near 0.018.
    return db >= -80.0f ? db : -80.0f;  // also a negative ratio (NaN)
}

engine::Vector3 GlobalFunction::GetLocalScale(const engine::Transform* parent, engine::Vector3 lossyScale) {
    if (!parent) return lossyScale;
    const engine::Vector3 p = parent->lossyScale();
    // One zero component leaves the whole scale unchanged, not just that axis. Otherwise (2, 2, 1)
    // under a parent of (4, 1, 1) gives (0.5, 2, 1).
    if (p.x == 0 || p.y == 0 || p.z == 0) return lossyScale;
    return {lossyScale.x / p.x, lossyScale.y / p.y, lossyScale.z / p.z};
}

engine::Vector2 GlobalFunction::GetMaxSize(engine::Vector2 size, engine::Vector2 maxSize) {
    // Width is fitted first, then height on the result, which can only narrow it further: 400 x
    // 300 into 200 x 100 becomes 200 x 150, then about 133 x 100.
    if (size.x > maxSize.x) size = {maxSize.x, maxSize.x / size.x * size.y};
    if (size.y > maxSize.y) size = {maxSize.y / size.y * size.x, maxSize.y};
    return size;
}

std::string GlobalFunction::TimeToString(float time) {
    const TimeParts t = Split(time);
    return Two(t.m) + ":" + Two(t.r) + ":" + Two(t.h);
}

std::string GlobalFunction::TimeToStringSpecial(float time) {
    const TimeParts t = Split(time);
    // The colon stands inside the size tag so that it changes size with the hundredths: 75.5 gives
    // "01:15<size=-140>:50</size>".
    return Two(t.m) + ":" + Two(t.r) + "<size=-140>:" + Two(t.h) + "</size>";
}

std::string GlobalFunction::TimeToStringShort(float time) {
    const TimeParts t = Split(time);
    return std::to_string(t.m) + ":" + Two(t.r);
}

void GlobalFunction::CanDestroyOnLoad(engine::GameObject* go) {
    if (!go) return;
    // As a child the object would stay tied to its parent, so it is detached before the move.
    go->transform().SetParent(nullptr);
    go->world().MoveToActiveScene(go);
}

std::function<void()> GlobalFunction::StartRoutine(engine::Routine routine, bool dontDestroy) {
    engine::World* w = engine::World::Current();
    if (!w) return [] {};
    engine::GameObject* carrier = w->CreateGameObject("RoutineCarrier");
    if (dontDestroy) w->DontDestroyOnLoad(carrier);
    auto* host = carrier->AddComponent<EmptyBehaviour>();
    engine::Ref<engine::GameObject> ref(carrier);
    // This may run twice, at the routine's end and again from the returned stop action; going
    // through the reference makes the later call do nothing once the carrier is gone.
    auto destroy = [ref] {
        if (engine::GameObject* go = ref.get()) go->world().Destroy(go);
    };
    engine::RoutineHandle handle = host->StartRoutine(RoutineAddon(host, std::move(routine), destroy));
    // The carrier goes at the end of the frame; the routine stops now.
    return [handle, destroy] {
        handle.Stop();
        destroy();
    };
}

engine::Routine GlobalFunction::RoutineAddon(engine::Component* component, engine::Routine routine,
                                             std::function<void()> endAction) {
    engine::Ref<engine::Component> self(component);
    co_await std::move(routine);
    if (endAction) endAction();
    // StartRoutine's endAction already asks for this destruction; the line serves callers whose
    // endAction does something else. The component may have gone during the wait, hence the test.
    if (engine::Component* c = self.get()) c->world().Destroy(&c->gameObject());
}

std::unique_ptr<Config> GlobalFunction::GetConfig() {
    const std::optional<std::string> bytes = engine::Resources::LoadBytes("Config");
    if (!bytes || !Config::HasValidHeader(*bytes)) return nullptr;
    return Config::Load(*bytes);
}

void GlobalFunction::WaitForRpc(engine::Component* netBehaviour, std::function<void()> action, bool dontDestroy) {
    // The stop action is discarded, so a caller cannot cancel the wait.
    StartRoutine(WaitClients(engine::Ref<engine::Component>(netBehaviour), std::move(action)), dontDestroy);
}

void GlobalFunction::GetAttackWarningS(engine::Vector3 pos, engine::Quaternion rot, float maxDistance,
                                       float fixedDistance) {
    SpawnWarning(GlobalConstant::KeyFXAttackWarningS, pos, rot, maxDistance, fixedDistance);
}

void GlobalFunction::GetAttackWarningL(engine::Vector3 pos, engine::Quaternion rot, float maxDistance,
                                       float fixedDistance) {
    SpawnWarning(GlobalConstant::KeyFXAttackWarningL, pos, rot, maxDistance, fixedDistance);
}

}  // namespace game
