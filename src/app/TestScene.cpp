// "EngineTestScene": a small scene that shows the engine layers at work. The
// app opens it while the game registers no "Splash" scene; the screenshot
// test checks its shapes by colour at known places, so keep those in step
// with tests/app/screenshot_test.cpp.

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/InputManager.h"
#include "engine/l10n/Localization.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "engine/tween/Tween.h"

namespace app {
namespace {

using engine::Vector2;
using engine::Vector3;

// The hero of the test scene: a physics body driven by input player 0, which
// the walls, the ball and the crate stop; aiming with the mouse (keyboard and
// mouse players) or the right stick (controller players).
class TestHero : public engine::Component {
public:
    engine::Ref<engine::GameObject> marker;

    // The game's manager host leaves keyboard and mouse off until a player
    // claims them; the hero claims them for player 0.
    void Start() override {
        if (engine::InputPlayer* player = world().Singleton<engine::InputManager>().GetPlayer(0)) {
            player->SetMapsEnabled(true, 0, engine::ControllerType::Keyboard);
            player->SetMapsEnabled(true, 0, engine::ControllerType::Mouse);
        }
    }

    void Update() override {
        auto& input = world().Singleton<engine::InputManager>();
        engine::InputPlayer* player = input.GetPlayer(0);
        if (!player) return;
        Vector2 move = player->GetAxis2D("Horizontal", "Vertical");
        move = move.sqrMagnitude() > 0.09f ? move.normalized() : Vector2{};
        if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetVelocity(move * kSpeed);
        Vector3 p = transform().position();

        engine::Controller* last = player->lastActiveController();
        if (last && (last->type() == engine::ControllerType::Keyboard || last->type() == engine::ControllerType::Mouse)) {
            if (engine::Camera* cam = engine::Camera::main()) {
                Vector3 target = cam->ScreenToWorldPoint(input.mousePosition());
                Vector2 d = Vector2{target.x, target.y} - Vector2{p.x, p.y};
                if (d.sqrMagnitude() > 0.01f) aim_ = d.normalized();
            }
        } else if (last) {
            Vector2 fire = player->GetAxis2D("Fire Horizontal", "Fire Vertical");
            if (fire.sqrMagnitude() > 0.01f) aim_ = fire.normalized();
        }
        PoseGun();
        if (player->GetButtonDown("Attack")) Shoot();
        // Beside the hero as drawn, so the marker moves as smoothly as the hero does.
        if (marker) marker->transform().SetPosition(transform().drawnPosition() + Vector3(aim_ * 1.6f));
    }

private:
    static constexpr float kSpeed = 5;

    void Shoot() {
        auto* src = GetComponent<engine::AudioSource>();
        if (!src) return;
        src->clip = world().Singleton<engine::AudioSystem>().clips().Find("sounds/Shoot");
        src->pitch = world().random().Range(0.9f, 1.1f);
        src->Play();
        if (auto* look = GetComponent<engine::LookRenderer>())
            if (auto* gun = look->Pose("gun")) gun->scale = {1.25f, 1.25f};
        kick_ = 0.08f;
    }

    // Turns the gun about the body's centre and looks the way it points.
    void PoseGun() {
        auto* look = GetComponent<engine::LookRenderer>();
        if (!look) return;
        float angle = std::atan2(aim_.y, aim_.x) * engine::Mathf::Rad2Deg;
        auto* gun = look->Pose("gun");
        if (!gun) return;
        Vector2 rest{0.45f, -0.05f};
        gun->rotation = angle;
        gun->offset = rest.Rotated(angle) - rest;
        kick_ = std::max(0.0f, kick_ - engine::Time::deltaTime());
        if (kick_ <= 0) gun->scale = {1, 1};
        if (auto* eye = look->Pose("eye")) eye->offset = {aim_.x < 0 ? -0.36f : 0.0f, 0};
    }

    Vector2 aim_{1, 0};
    float kick_ = 0;
};

// Keeps a screen-space object a fixed distance above the bottom middle of the screen.
class BottomAnchor : public engine::Component {
public:
    float margin = 16;
    void LateUpdate() override {
        transform().SetPosition({engine::Screen::width() * 0.5f, engine::Screen::height() - margin, 0});
    }
};

// Shakes the camera's shot for a moment, first after one second and then
// every four (the screenshot test looks at 1.25 s).
class TestShaker : public engine::Component {
public:
    engine::Ref<engine::CameraShot> shot;

    void Update() override {
        if (!shot || engine::Time::time() < next_) return;
        shot->Shake(0.3f, 8, 0.6f);
        next_ += 4;
    }

private:
    float next_ = 1;
};

engine::GameObject* Spawn(engine::World& w, const char* name, const char* look, engine::Vector3 pos,
                          const char* layer = "Default", int order = 0) {
    engine::GameObject* go = w.CreateGameObject(name);
    go->transform().SetPosition(pos);
    auto* r = go->AddComponent<engine::LookRenderer>(look);
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(order);
    return go;
}

// Walls around the floor (16 by 8.4 about the origin) and a short one in the
// middle, as tiles of 1 by 0.6 whose outlines are the physics walls.
void BuildWalls(engine::World& w) {
    engine::GameObject* walls = w.CreateGameObject("Walls");
    walls->SetTag("Terrain");
    walls->SetLayer(engine::Layers::NameToLayer("Terrain"));
    auto* map = walls->AddComponent<engine::Tilemap>();
    map->SetCellSize({1, 0.6f});
    for (int x = -9; x <= 8; ++x) map->SetTile({x, -8, 0}, 1), map->SetTile({x, 7, 0}, 1);
    for (int y = -7; y <= 6; ++y) map->SetTile({-9, y, 0}, 1), map->SetTile({8, y, 0}, 1);
    for (int x = -2; x <= 1; ++x) map->SetTile({x, 0, 0}, 1);
    walls->AddComponent<engine::TilemapCollider2D>();
    Spawn(w, "Wall", "test/wall", {0, 0.3f});
}

void Build(engine::World& w, const engine::Scene&) {
    engine::GameObject* cam = w.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
    cam->AddComponent<engine::AudioListener>();
    auto& audio = w.Singleton<engine::AudioSystem>();
    audio.SetFloat("Music", "VOLUME", -8);
    audio.PlayMusic(audio.clips().Find("music/Basement"), 1.5f);
    cam->AddComponent<engine::CameraRig>();
    auto* shot = w.CreateGameObject("Shot")->AddComponent<engine::CameraShot>();
    shot->orthographicSize = 5;
    cam->AddComponent<TestShaker>()->shot = engine::MakeRef(shot);

    Spawn(w, "Floor", "test/floor", {0, 0}, "Floor");
    BuildWalls(w);
    engine::GameObject* ball = Spawn(w, "Ball", "test/ball", {-4, 1.5f});
    ball->AddComponent<engine::CircleCollider2D>()->SetRadius(0.8f);
    engine::GameObject* crate = Spawn(w, "Crate", "test/crate", {4, 1.5f});
    crate->AddComponent<engine::BoxCollider2D>()->SetSize({1.8f, 1.4f});
    engine::GameObject* gem = Spawn(w, "Gem", "test/gem", {0, 2});
    engine::Tweens::Scale(gem->transform(), 1.15f, 0.8f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    engine::GameObject* hero = Spawn(w, "Hero", "test/hero", {0, -1.5f}, "Default", 10);
    hero->SetLayer(engine::Layers::NameToLayer("Player"));
    auto* body = hero->AddComponent<engine::Rigidbody2D>();
    body->SetFreezeRotation(true);
    auto* capsule = hero->AddComponent<engine::CapsuleCollider2D>();
    capsule->SetSize({0.8f, 1.0f});
    engine::GameObject* aim = Spawn(w, "Aim", "test/aim", {1.6f, -1.5f}, "Top");
    hero->AddComponent<engine::AudioSource>()->mixerGroup = "Effects";
    hero->AddComponent<TestHero>()->marker = engine::MakeRef(aim);

    // A beacon animated by the skeleton stand-in, a fountain of sparks.
    engine::GameObject* beacon = Spawn(w, "Beacon", "test/beacon", {-5.5f, -3});
    beacon->AddComponent<engine::SkeletonAnimation>("test/beacon", "pulse");
    engine::GameObject* fountain = w.CreateGameObject("Fountain");
    fountain->transform().SetPosition({5.5f, -3});
    auto* sparks = fountain->AddComponent<engine::ParticleSystem>(
        engine::ParticleSettings::Load("test/sparks").value_or(engine::ParticleSettings{}));
    sparks->SetSortingLayerName("Effect");

    engine::GameObject* title = w.CreateGameObject("Title");
    title->transform().SetPosition({24, 20});
    engine::TextStyle st;
    st.size = 28;
    st.align = engine::TextAlign::Left;
    st.pivot = {0, 0};
    auto* text = title->AddComponent<engine::TextRenderer>(engine::L10n::Term("test_scene_title"), st);
    text->SetSpace(engine::RenderSpace::Screen);
    text->SetSortingLayerName("UI");

    engine::GameObject* hint = w.CreateGameObject("Hint");
    hint->AddComponent<BottomAnchor>();
    engine::TextStyle hs;
    hs.size = 18;
    hs.color = {0.8f, 0.84f, 0.9f, 1};
    hs.pivot = {0.5f, 1};
    hs.wrapWidth = 900;
    auto* hintText = hint->AddComponent<engine::TextRenderer>(engine::L10n::Term("test_scene_hint"), hs);
    hintText->SetSpace(engine::RenderSpace::Screen);
    hintText->SetSortingLayerName("UI");
}

engine::SceneRegistration reg("EngineTestScene", Build);

}  // namespace
}  // namespace app
