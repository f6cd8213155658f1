#include "app/RangeScene.h"

#include "creatures/CreatureObject.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/render/Camera.h"
#include "frame/camera/CameraController.h"
#include "player/HumanoidObject.h"
#include "weapons/Weapon.h"

namespace app {

using engine::Vector2;
using engine::Vector3;

namespace {

engine::InputPlayer* PlayerOne(engine::World& w) { return w.Singleton<engine::InputManager>().GetPlayer(0); }

bool IsGuest() { return engine::NetworkClient::IsActive() && !engine::NetworkServer::IsActive(); }

}  // namespace

// The manager host leaves keyboard and mouse off until a player claims them.
void RangeReader::Start() {
    if (engine::InputPlayer* player = PlayerOne(world())) {
        player->SetMapsEnabled(true, 0, engine::ControllerType::Keyboard);
        player->SetMapsEnabled(true, 0, engine::ControllerType::Mouse);
    }
    if (auto* cam = game::CameraController::Main()) cam->AddTarget(&transform(), 1, 4);
}

void RangeReader::OnDestroy() {
    if (auto* cam = game::CameraController::Main()) cam->RemoveTarget(&transform());
}

void RangeReader::Update() {
    auto* h = GetComponent<game::HumanoidObject>();
    engine::InputPlayer* player = PlayerOne(world());
    if (!h || !player) return;
    Vector2 move = player->GetAxis2D("Horizontal", "Vertical");
    h->CommandMove(move.sqrMagnitude() > 0.09f ? move.normalized() : Vector2{});
    PlaceMarker(*h);

    if (player->GetButtonDown("Attack")) h->CommandAttackStart();
    if (player->GetButton("Attack")) h->CommandAttack();
    if (player->GetButtonUp("Attack")) h->CommandAttackEnd();
    if (player->GetButtonDown("Switch")) h->CommandSwitch();
    if (player->GetButtonDown("Prepair")) h->CommandPrepair();
    if (player->GetButtonDown("Interaction") && !IsGuest())
        if (engine::GameObject* loot = NearestFloorWeapon()) h->GetLoot(loot);
}

void RangeReader::PlaceMarker(game::HumanoidObject& h) {
    engine::GameObject* m = marker.get();
    engine::InputPlayer* player = PlayerOne(world());
    if (!m || !player) return;
    engine::Controller* last = player->lastActiveController();
    const bool mouse =
        last && (last->type() == engine::ControllerType::Keyboard || last->type() == engine::ControllerType::Mouse);
    if (mouse) {
        if (engine::Camera* cam = engine::Camera::main()) {
            Vector3 p = cam->ScreenToWorldPoint(world().Singleton<engine::InputManager>().mousePosition());
            m->transform().SetPosition({p.x, p.y, 0});
        }
    } else if (last) {
        Vector2 fire = player->GetAxis2D("Fire Horizontal", "Fire Vertical");
        if (fire.sqrMagnitude() > 0.01f)
            m->transform().SetPosition(transform().position() + Vector3(fire.normalized() * stickReach));
    }
    // The humanoid aims at its target through its own frame logic.
    h.target = marker;
}

engine::GameObject* RangeReader::NearestFloorWeapon() const {
    const Vector2 from = transform().position().xy();
    engine::GameObject* best = nullptr;
    float bestSq = lootRadius * lootRadius;
    for (game::Weapon* w : world().FindObjectsOfType<game::Weapon>()) {
        if (w->IsTake || !w->gameObject().activeInHierarchy()) continue;
        const float sq = (w->transform().position().xy() - from).sqrMagnitude();
        if (sq > bestSq) continue;
        bestSq = sq;
        best = &w->gameObject();
    }
    return best;
}

void RangeKeeper::Start() {
    for (const auto& d : dummies) stands_.push_back({d ? d->transform().position() : Vector3{}, 0});
    if (IsGuest()) return;
    if (auto* h = humanoid ? humanoid->GetComponent<game::HumanoidObject>() : nullptr) h->Init();
    for (const auto& d : dummies)
        if (auto* c = d ? d->GetComponent<game::CreatureObject>() : nullptr) c->Init();
}

void RangeKeeper::Update() {
    if (IsGuest()) return;
    const float dt = engine::Time::deltaTime();
    for (size_t i = 0; i < dummies.size() && i < stands_.size(); ++i) {
        engine::GameObject* go = dummies[i].get();
        auto* c = go ? go->GetComponent<game::CreatureObject>() : nullptr;
        if (!c || c->IsAlive()) continue;
        if ((stands_[i].deadFor += dt) < reviveDelay) continue;
        // Whole again where it stood.
        stands_[i].deadFor = 0;
        go->transform().SetPosition(stands_[i].at);
        go->SetActive(true);
        if (engine::NetworkServer* server = engine::NetworkServer::Current(); server && server->active())
            server->Spawn(*go);
        c->Init();
    }
}

}  // namespace app
