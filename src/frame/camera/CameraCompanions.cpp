/*
 * Steers the camera, and things tied to it, through small components. Entering an AddCameraTarget
 * trigger makes a helper point that moves toward a creature and is handed to the camera
 * controller; when the creature is killed, the point glides to the player and is removed.
 * CameraFocusTrigger turns a shot on and off, FollowCamera ties its object to the main camera, and
 * WeatherController switches its objects together. GameOverCamera drives the global time scale and
 * puts it back to 1 when disabled.
 */
#include "frame/camera/CameraCompanions.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "frame/camera/CameraController.h"
#include "frame/effects/Followers.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/ICreature.h"
#include "frame/ports/IPlayerObject.h"
#include "frame/services/SFXManager.h"

namespace game {
namespace {

constexpr float kSlowMotion = 0.1f;
constexpr float kPointSpeed = 3;
constexpr float kPointRise = 1.5f;
constexpr float kGlideTime = 1.5f;
constexpr float kScalePerSize = 0.125f;

const auto targetFields = engine::ComponentFields<AddCameraTarget>("AddCameraTarget")
    .Ref("target", &AddCameraTarget::target)
    .Float("weight", &AddCameraTarget::weight)
    .Float("radius", &AddCameraTarget::radius);
const auto focusFields = engine::ComponentFields<CameraFocusTrigger>("CameraFocusTrigger");
const auto followFields = engine::ComponentFields<FollowCamera>("FollowCamera");
const auto weatherFields = engine::ComponentFields<WeatherController>("WeatherController");
const auto gameOverFields = engine::ComponentFields<GameOverCamera>("GameOverCamera")
    .Ref("postCamera", &GameOverCamera::postCamera)
    .Float("maxTimeScale", &GameOverCamera::maxTimeScale)
    .Float("duration", &GameOverCamera::duration);

}  // namespace

void AddCameraTarget::OnTriggerEnter2D(engine::Collider2D& other) {
    auto* own = GetComponent<engine::Collider2D>();
    engine::GameObject* creature = GameObjectOf(target.get());
    // Only solid colliders count, and the creature must still be alive, since its kill is what
    // later removes the point. A disabled own collider means this trigger has already fired.
    if (other.isTrigger() || !creature || !target->IsAlive() || (own && !own->enabled())) return;
    if (own) own->SetEnabled(false);  // once

    engine::GameObject* point = world().CreateGameObject("CameraTargetPoint");
    // The point starts where the entering collider is and moves at a capped speed, so the view
    // drifts to the creature instead of jumping there.
    point->transform().SetPosition(other.transform().position());
    auto* follow = point->AddComponent<FollowTarget>();
    follow->SetMaxSpeed(kPointSpeed);
    follow->SetTarget(&creature->transform(), {0, kPointRise, 0});
    if (CameraController* cam = CameraController::Main()) cam->AddTarget(&point->transform(), weight, radius);

    engine::Ref<engine::GameObject> pointRef(point);
    // Remembers whose signal holds the connection, so that the disconnect reaches the same
    // creature even if target is changed later.
    killedOf_ = target;
    killed_ = target->AfterKilled().Connect([this, pointRef] {
        killedOf_->AfterKilled().Disconnect(killed_);
        killedOf_.reset();
        GlideBack(pointRef);
    });
}

// The kill handler captures this object, so it must not outlive it.
void AddCameraTarget::OnDestroy() {
    if (killedOf_) killedOf_->AfterKilled().Disconnect(killed_);
}

void AddCameraTarget::GlideBack(engine::Ref<engine::GameObject> point) {
    if (!point) return;
    // The follower has to let go first, or it and the glide would both write the point's position.
    if (auto* follow = point->GetComponent<FollowTarget>()) follow->SetTarget(nullptr);
    auto done = [point] {
        if (!point) return;
        // The controller drops the point before it is destroyed, so it is not left holding a dead
        // transform.
        if (CameraController* cam = CameraController::Main()) cam->RemoveTarget(&point->transform());
        point->world().Destroy(point.get());
    };
    IClientManager* client = IClientManager::Instance();
    engine::GameObject* player = GameObjectOf(client ? client->player() : nullptr);
    if (!player) {
        done();
        return;
    }
    // Aims at where the player stands now; movement during the glide is not tracked.
    engine::Tweens::Move(point->transform(), player->transform().position(), kGlideTime).OnComplete(done);
}

void CameraFocusTrigger::Awake() { shot = engine::MakeRef(GetComponent<engine::CameraShot>()); }

void CameraFocusTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.isTrigger() && shot) shot->SetEnabled(true);
}

void CameraFocusTrigger::OnTriggerExit2D(engine::Collider2D& other) {
    if (!other.isTrigger() && shot) shot->SetEnabled(false);
}

void FollowCamera::LateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Vector3 c = cam->transform().position();
    engine::Transform& t = transform();
    // Keeps the object's own z, so its depth does not change with the camera.
    t.SetPosition({c.x, c.y, t.position().z});
    // Scales with the view so the object covers the same share of it: size 8 gives scale 1, size
    // 12 gives 1.5.
    float s = cam->orthographicSize * kScalePerSize;
    t.SetLocalScale({s, s, s});
}

void GameOverCamera::OnEnable() {
    engine::Time::SetTimeScale(kSlowMotion);
    if (postCamera) postCamera->SetActive(false);
    if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->Stop();
    engine::Ref<GameOverCamera> self(this);
    // Reads the time scale set above, so the rise starts at 0.1 and ends at maxTimeScale.
    tween = engine::Tweens::Value(engine::Time::timeScale(), maxTimeScale, duration,
                                  [](float v) { engine::Time::SetTimeScale(v); }, &gameObject())
                .SetUpdate(true)
                .SetEase(ease)
                .OnComplete([self] {
                    if (!self) return;
                    if (self->postCamera) self->postCamera->SetActive(true);
                    // The freeze is kept as a routine handle so that OnDisable can cancel it
                    // during its wait.
                    if (self->gameObject().activeInHierarchy()) self->stopTime = self->StartRoutine(self->StopTime());
                });
}

engine::Routine GameOverCamera::StopTime() {
    // Waits in real time, so the length does not depend on the time scale reached by then.
    co_await engine::WaitForSecondsRealtime(1);
    engine::Time::SetTimeScale(0);
}

void GameOverCamera::OnDisable() {
    // Both writers of the time scale are stopped before it is restored; otherwise a late tween
    // step or the pending freeze could override the 1.
    tween.Kill();
    stopTime.Stop();
    engine::Time::SetTimeScale(1);
}

void WeatherController::Awake() {
    gameObject().SetTag("Weather");
    gameObject().SetActive(false);
}

void WeatherController::UpdateActive(bool isActive) {
    engine::World* w = engine::World::Current();
    if (!w) return;
    // Awake has switched these objects off, so the search must include inactive ones for them to
    // be turned on again.
    for (WeatherController* c : w->FindObjectsOfType<WeatherController>(true)) c->gameObject().SetActive(isActive);
}

}  // namespace game
