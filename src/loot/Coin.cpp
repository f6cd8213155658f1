/*
 * Runs a coin from launch to pick-up on top of the DropObject motion. Drop places and launches it
 * and starts SnapDelay, which blocks the magnet for a second; SnapToTarget meanwhile may already
 * record pullers in targetList. FixedUpdate runs the drop step, then pulls the coin to the nearest
 * recorded player and calls Collect on contact. Collect pays the player, plays the sound and gives
 * the coin back, so OnEnable and Drop must reset what the last use left behind.
 */
#include "loot/Coin.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/net/RemoteCalls.h"
#include "engine/render/Renderer.h"
#include "frame/ports/INetworkManager.h"
#include "player/PlayerObject.h"

namespace game {
namespace {

const bool registered = [] {
    engine::RegisterClientRpc("RpcGet", &Coin::RpcGet);
    return true;
}();

const auto fields = engine::ComponentFields<Coin>("Coin")
    .Inherits<DropObject>()
    .Name("lootSound", [](Coin& c, const std::string& n) { c.lootSound = c.world().Singleton<engine::AudioSystem>().clips().Find(n); },
          "sound")
    .Int("value", &Coin::value)
    .Float("magnetAccel", &Coin::magnetAccel)
    .Float("magnetSpeedMax", &Coin::magnetSpeedMax);

// A coin this near its puller is collected.
constexpr float kCollectDistance = 0.3f;

}  // namespace

void Coin::Awake() {
    // The base must run first, because it finds sr, which render then shares.
    DropObject::Awake();
    render = engine::MakeRef(static_cast<engine::Renderer*>(sr.get()));
}

void Coin::OnEnable() {
    world().Singleton<CoinList>().Add(this);
    // A pooled coin comes back with its old pullers; left in place, they would draw it to players
    // who never caught it this time.
    targetList.clear();
    if (render) render->SetEnabled(true);
    SetLayer("FX");
}

void Coin::OnDisable() { world().Singleton<CoinList>().Remove(this); }

void Coin::Drop(engine::Vector3 position, std::optional<engine::Vector3> dir) {
    isEnableSnap = true;
    isDropByPlayer = false;
    magnetSpeed = 0;
    // The position must be set before SetDirection, which takes the shadow's starting point from
    // the transform.
    transform().SetPosition(position);
    const float turn = world().random().Range(0.0f, 360.0f);
    SetDirection(dir ? *dir : engine::Quaternion::Euler({0, 0, turn}) * engine::Vector3{1, 0, 0});
    StartRoutine(SnapDelay());
}

void Coin::DropByPlayer(engine::Vector3 position) {
    Drop(position, std::nullopt);
    // Both the flag and the speed are set after Drop, which clears the one and draws the other
    // from the normal launch range.
    isDropByPlayer = true;
    speed = world().random().Range(0.05f, 0.1f);
    StartRoutine(SnapDelay());
}

engine::Routine Coin::SnapDelay() {
    isEnableSnap = false;
    co_await engine::WaitForSeconds(1);
    isEnableSnap = true;
}

engine::Vector3 Coin::Position() const { return transform().position(); }

void Coin::SnapToTarget(PlayerObject& player) {
    auto same = [&](const engine::Ref<PlayerObject>& r) { return r.get() == &player; };
    // A magnet may catch the same coin repeatedly; one entry per player is kept.
    if (std::none_of(targetList.begin(), targetList.end(), same)) targetList.push_back(engine::MakeRef(&player));
}

void Coin::FixedUpdate() {
    DropStep();
    if (!MovesHere() || !isEnableSnap || targetList.empty()) return;
    // The pull speeds up by magnetAccel a step and is only reset by Drop. With the defaults it
    // runs 0.04, 0.08 and so on, reaching the 0.3 cap on the eighth step.
    magnetSpeed = std::min(magnetSpeed + magnetAccel, magnetSpeedMax);
    PlayerObject* chosen = nullptr;
    float best = 999;
    // From the last entry: on equal distances the later catcher wins.
    for (size_t i = targetList.size(); i-- > 0;) {
        PlayerObject* p = targetList[i].get();
        if (!p) {
            // Walking backwards makes this erase harmless: the entries that shift down have
            // already been looked at.
            targetList.erase(targetList.begin() + std::ptrdiff_t(i));
            if (targetList.empty()) return;
            continue;
        }
        const float d = engine::Vector3::Distance(p->transform().position(), transform().position());
        if (d < best) {
            best = d;
            chosen = p;
        }
    }
    // Players 999 or more units away are not chosen, so the list can hold entries and still give
    // no target.
    if (!chosen) return;
    const engine::Vector3 to = chosen->transform().position() - transform().position();
    transform().SetPosition(transform().position() + to.normalized() * magnetSpeed);
    // Distance is measured again after the move: a coin 0.5 away that moves 0.3 is now 0.2 away
    // and is collected in this same step.
    if (engine::Vector3::Distance(chosen->transform().position(), transform().position()) < kCollectDistance)
        Collect(*chosen);
}

void Coin::Collect(PlayerObject& player) {
    player.LootCoin(value, isDropByPlayer);
    // The call goes out before the coin is deactivated and unspawned, while it can still carry the
    // message to the other peers.
    if (isNetwork && isServer()) SendRpc("RpcGet");
    if (SFXManager* sfx = lootSound ? SFXManager::SharedInstance() : nullptr) sfx->PlaySound2D(lootSound);
    gameObject().SetActive(false);
    UnSpawnOnHost(gameObject());
}

void Coin::RpcGet() {
    if (isServer()) return;  // the host played it as it collected the coin
    if (SFXManager* sfx = lootSound ? SFXManager::SharedInstance() : nullptr) sfx->PlaySound2D(lootSound);
}

}  // namespace game
