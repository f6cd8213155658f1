/*
 * Drives the test scenes: a hero under player control, an arena that keeps creatures alive, a
 * turret, a chest and small helpers. Input is read each frame from input player 0 and turned into
 * movement, aim and shots. In the arena the host makes, revives and steers the creatures, and a
 * guest steers its own through the pilot. The chest opens in two steps: a key press starts its
 * animation, whose events then drop the loot and play the sound.
 */
#include "app/TestScene.h"

#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/animator/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/InputManager.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/GlowOutline.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tween.h"
#include "frame/ports/INetworkManager.h"
#include "frame/camera/CameraController.h"
#include "frame/camera/ShakeCamera.h"
#include "frame/pool/PoolManager.h"
#include "frame/services/SceneTransition.h"
#include "net/ClientManager.h"

namespace app {

using engine::Vector2;
using engine::Vector3;

namespace {

// Null when there is no such input player; callers check it.
engine::InputPlayer* PlayerOne(engine::World& w) { return w.Singleton<engine::InputManager>().GetPlayer(0); }

}  // namespace

// The game's manager host leaves keyboard and mouse off until a player
// claims them; the hero claims them for player 0.
void TestHero::Start() {
    if (engine::InputPlayer* player = PlayerOne(world())) {
        player->SetMapsEnabled(true, 0, engine::ControllerType::Keyboard);
        player->SetMapsEnabled(true, 0, engine::ControllerType::Mouse);
    }
    // As a player joins the camera's targets.
    if (auto* cam = game::CameraController::Main()) cam->AddTarget(&transform(), 1, 4);
}

// Undoes the AddTarget of Start. The camera was given this transform's address, so it must be
// taken back before the transform goes.
void TestHero::OnDestroy() {
    if (auto* cam = game::CameraController::Main()) cam->RemoveTarget(&transform());
}

void TestHero::Update() {
    // On a guest the hero is the host's: its copy follows what the host sends.
    if (game::IsNetworkGuest()) return;
    engine::InputPlayer* player = PlayerOne(world());
    if (!player) return;
    Vector2 move = player->GetAxis2D("Horizontal", "Vertical");
    // Dead zone of 0.3, compared squared. A stick at (0.2, 0.2) gives 0.08 and counts as still;
    // (0.3, 0.4) gives 0.25 and becomes (0.6, 0.8), so any tilt beyond the zone moves at full
    // speed.
    move = move.sqrMagnitude() > 0.09f ? move.normalized() : Vector2{};
    // A creature moves by its control commands (the input controller's way);
    // without one the body is driven here.
    auto* creature = GetComponent<game::CreatureObject>();
    // The zero vector is sent too, as that is what stops the creature.
    if (creature) creature->CommandMove(move);
    else if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetVelocity(move * speed);
    Vector3 p = transform().position();

    // The device used last decides how to aim: at the mouse pointer, or along the fire stick.
    engine::Controller* last = player->lastActiveController();
    if (last && (last->type() == engine::ControllerType::Keyboard || last->type() == engine::ControllerType::Mouse)) {
        if (engine::Camera* cam = engine::Camera::main()) {
            Vector3 target = cam->ScreenToWorldPoint(world().Singleton<engine::InputManager>().mousePosition());
            Vector2 d = Vector2{target.x, target.y} - Vector2{p.x, p.y};
            // Within 0.1 of the hero the direction would jump about or have no length, so the last
            // aim stays.
            if (d.sqrMagnitude() > 0.01f) aim_ = d.normalized();
        }
    } else if (last) {
        Vector2 fire = player->GetAxis2D("Fire Horizontal", "Fire Vertical");
        if (fire.sqrMagnitude() > 0.01f) aim_ = fire.normalized();
    }
    // Runs after aim_ is settled and before the shot, so the pose and the bullet use the same
    // direction.
    Aim();
    if (player->GetButtonDown("Attack")) {
        Shoot();
        FireBullet();
    }
    UseServices(*player);
    // Beside the hero as drawn, so the marker moves as smoothly as the hero does.
    if (marker) marker->transform().SetPosition(transform().drawnPosition() + Vector3(aim_ * 1.6f));
}

// Turns the figure to aim_, for a creature by command and for a plain hero by mirroring. Without a
// skeleton it does nothing.
void TestHero::Aim() {
    if (!skeleton) skeleton = engine::MakeRef(GetComponent<engine::SkeletonAnimation>());
    engine::SkeletonAnimation* sk = skeleton.get();
    if (!sk) return;
    // Mirrored when aiming left, so the gun is never upside down; the pivot
    // turns in the mirrored skeleton's space.
    const bool left = aim_.x < 0;
    // A creature turns itself to its aim; a plain hero mirrors its skeleton.
    if (auto* creature = GetComponent<game::CreatureObject>()) creature->CommandAim(aim_, true);
    else sk->skeletonScale = {left ? -1.0f : 1.0f, 1};
    // Aiming at (0.6, 0.8) gives about 53 degrees. Aiming at (-0.6, 0.8) gives about 127, which
    // becomes 180 - 127 = 53 because the mirrored skeleton already faces left.
    float angle = std::atan2(aim_.y, aim_.x) * engine::Mathf::Rad2Deg;
    if (engine::Transform* pivot = sk->FindBone("AimPivot"))
        pivot->SetLocalEulerAngles({0, 0, left ? 180 - angle : angle});
}

// Sound and kick alone; the bullet itself comes from FireBullet.
void TestHero::Shoot() {
    if (auto* src = GetComponent<engine::AudioSource>()) {
        // A slightly different pitch each time keeps repeated shots from sounding identical.
        src->pitch = world().random().Range(0.9f, 1.1f);
        src->Play();
    }
    if (engine::GameObject* g = gun.get()) {
        engine::Tweens::Kill(*g, true);  // a kick still running ends at rest first
        engine::Tweens::PunchPosition(g->transform(), {-0.12f, 0, 0}, 0.15f, 6);
    }
}

// Emits on the peer that decides hits; elsewhere it returns without a bullet.
void TestHero::FireBullet() {
    game::BulletEmitter* e = muzzle.get();
    if (!e || !game::IsHitPeer()) return;
    auto* self = GetComponent<game::CreatureObject>();
    // The emitter learns its owner and side before it emits; a hero without a creature counts as
    // owner 0.
    e->Init(self ? self->ID() : 0, game::Faction::Player);
    e->Emit(aim_);
}

void TestHero::UseServices(engine::InputPlayer& player) {
    if (player.GetButtonDown("MainSkill")) {
        // The smoke goes back to its pool by itself when it has played.
        if (auto* pool = game::PoolManager::SharedInstance())
            if (engine::GameObject* smoke = pool->GetEntity("FX_SmokeS")) smoke->transform().SetPosition(transform().position());
    }
    // Independent of the skill above: several of these buttons may act in the same frame.
    if (player.GetButtonDown("MinorSkill")) game::ShakeCamera::StartShake(game::ShakeAmplitude::Strong);
    // Loads the active scene again by its own name, which restarts it behind the fade.
    if (player.GetButtonDown("Prepair"))
        if (auto* fade = game::SceneTransition::Instance()) fade->LoadScene(world().scenes().GetActiveScene().name);
}

// --- the creatures ---------------------------------------------------------------

game::CreatureObject* TestArena::Make(const std::string& templateName, Vector2 at, int owner) {
    // Creates a creature from a template, spawns it on a running server for the given owner, then
    // initialises it. Arena creatures pass -1, guest heroes their connection's id. The result is
    // null if the template is missing or carries no CreatureObject.
    const engine::Template* t = world().FindTemplate(templateName);
    if (!t) {
        engine::Log::Error("TestArena: no template '{}'", templateName);
        return nullptr;
    }
    engine::GameObject* go = world().Instantiate(*t);
    // Placed before the spawn, so that it is already in position when the server announces it.
    go->transform().SetPosition(at);
    if (engine::NetworkServer* server = engine::NetworkServer::Current(); server && server->active())
        server->Spawn(*go, game::ConnectionById(owner));
    auto* c = go->GetComponent<game::CreatureObject>();
    if (c) c->Init();
    return c;
}

// Creatures are initialised on the host; a guest leaves here.
void TestArena::Start() {
    if (game::IsNetworkGuest()) return;
    if (auto* c = hero ? hero->GetComponent<game::CreatureObject>() : nullptr) c->Init();
    if (!monster.empty()) monster_ = engine::MakeRef(Make(monster, monsterSpawn, -1));
}

void TestArena::Update() {
    if (game::IsNetworkGuest()) return;
    const float dt = engine::Time::deltaTime();
    auto* heroCreature = hero ? hero->GetComponent<game::CreatureObject>() : nullptr;
    // The timer is advanced inside the condition and so counts only while the hero is dead. With a
    // delay of 2 and frames of 0.5 seconds, the fourth dead frame revives it, on the spot where it
    // fell.
    if (heroCreature && !heroCreature->IsAlive() && (heroDeadFor_ += dt) >= reviveDelay) {
        heroDeadFor_ = 0;
        heroCreature->Init();
    }
    if (game::CreatureObject* m = monster_.get()) {
        if (m->IsAlive()) {
            // Given anew each frame, so the monster follows a moving hero; with the hero dead no
            // new goal is set.
            if (heroCreature && heroCreature->IsAlive()) m->SeekTo(heroCreature->transform().position().xy());
        } else if ((monsterDeadFor_ += dt) >= reviveDelay) {
            // Back from its pool-like rest: where it started, whole again.
            monsterDeadFor_ = 0;
            engine::GameObject& go = m->gameObject();
            go.transform().SetPosition(monsterSpawn);
            go.SetActive(true);
            // Spawned again for the guests once it is active and in place, and initialised last.
            if (engine::NetworkServer* server = engine::NetworkServer::Current(); server && server->active())
                server->Spawn(go);
            m->Init();
        }
    }
    // A creature of its own for each guest connection.
    engine::NetworkServer* server = engine::NetworkServer::Current();
    // Without a running server or a guest template the work ends here; the revivals above need
    // neither.
    if (!server || !server->active() || guestHero.empty()) return;
    // An entry goes when its creature or its connection is gone. A guest still connected is then
    // without an entry, and the loop below makes it a new creature.
    std::erase_if(guests_, [&](const auto& g) { return !g.second || !server->connections().count(g.first); });
    for (const auto& [id, conn] : server->connections()) {
        if (!conn || conn->isLocal() || !conn->isReady()) continue;
        bool has = false;
        for (const auto& g : guests_) has |= g.first == id;
        // An entry is added only for a creature that was made, so a failed attempt is repeated
        // next frame.
        if (!has)
            if (game::CreatureObject* c = Make(guestHero, guestSpawn, id)) guests_.emplace_back(id, engine::MakeRef(c));
    }
}

// Moves the creature this peer has authority over, and stands aside where a server runs, as the
// host's hero reads the same input in TestHero. The dead zone is the hero's.
void TestPilot::Update() {
    auto* creature = GetComponent<game::CreatureObject>();
    if (!creature || !creature->hasAuthority() || engine::NetworkServer::IsActive()) return;
    engine::InputPlayer* player = PlayerOne(world());
    if (!player) return;
    Vector2 move = player->GetAxis2D("Horizontal", "Vertical");
    creature->CommandMove(move.sqrMagnitude() > 0.09f ? move.normalized() : Vector2{});
}

void BottomAnchor::LateUpdate() {
    // Set every frame, so it follows a resized window. At 1920 by 1080 with a margin of 40 it
    // lands on (960, 1040).
    transform().SetPosition({engine::Screen::width() * 0.5f, engine::Screen::height() - margin, 0});
}

void TestShaker::Update() {
    // A negative next_ means that no time is set yet.
    if (next_ < 0) next_ = first;
    if (engine::Time::time() < next_) return;
    game::ShakeCamera::StartShake(game::ShakeAmplitude::Strong);
    // Counted from the planned time, not from now, so late frames add no drift: with first 2 and
    // every 5 the shakes are due at 2, 7 and 12.
    next_ += every;
}

void TestProximity::Update() {
    bool now = false;
    if (engine::GameObject* t = target.get()) {
        Vector3 d = t->transform().position() - transform().position();
        // Flat distance, compared squared and with the edge included. With radius 1.5, an offset
        // of (1, 1) gives 2 against 2.25 and is near. Without a target the answer stays false.
        now = Vector2{d.x, d.y}.sqrMagnitude() <= radius * radius;
    }
    // The glow is touched only when the answer changes.
    if (now == near_) return;
    near_ = now;
    if (auto* glow = GetComponent<engine::GlowOutline>()) glow->SetEnabled(now);
}

// Needs a TestProximity on the same object; without one the chest does not open by key.
void TestChest::Update() {
    if (opened_) return;
    auto* near = GetComponent<TestProximity>();
    engine::InputPlayer* player = PlayerOne(world());
    if (near && near->near() && player && player->GetButtonDown("Interaction")) Open();
}

// Starts the opening and drops nothing itself: DropLoot is called by the animation. The flag makes
// a second call harmless.
void TestChest::Open() {
    if (opened_) return;
    opened_ = true;
    // Used up: no more glow.
    if (auto* near = GetComponent<TestProximity>()) near->SetEnabled(false);
    // Comes after the proximity check is switched off, which would otherwise set the glow again as
    // the target comes and goes.
    if (auto* glow = GetComponent<engine::GlowOutline>()) glow->SetEnabled(false);
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("open");
}

// The sparks play even if the loot template is not found. A lootCount of 0 drops nothing.
void TestChest::DropLoot() {
    if (engine::ParticleSystem* p = sparks.get()) p->Play();
    const engine::Template* t = loot.empty() ? nullptr : world().FindTemplate(loot);
    if (!t) {
        engine::Log::Error("Chest '{}': no loot template '{}'", gameObject().name(), loot);
        return;
    }
    // Thrown out in front and to the sides, each landing with a hop.
    Vector3 from = transform().position();
    engine::Random& random = world().random();
    for (int i = 0; i < lootCount; ++i) {
        engine::GameObject* coin = world().Instantiate(*t);
        coin->transform().SetPosition(from);
        // From a chest at (0, 0) a coin lands between -1.3 and 1.3 across and 0.5 to 0.9 below, so
        // never on the chest's own spot.
        Vector3 to = from + Vector3{random.Range(-1.3f, 1.3f), random.Range(-0.9f, -0.5f), 0};
        engine::Tweens::Jump(coin->transform(), to, 0.8f, 1, 0.5f).SetEase(engine::Ease::OutQuad);
    }
}

// The animation event passes the clip's name, which is looked up at each call.
void TestChest::PlaySound(std::string_view clip) {
    auto* src = GetComponent<engine::AudioSource>();
    if (!src) return;
    src->clip = world().Singleton<engine::AudioSystem>().clips().Find(clip);
    src->Play();
}

// --- the turret ------------------------------------------------------------------------

void TestTurret::Start() {
    // Collected once, so emitters added below the turret later do not fire.
    std::vector<game::DamageEmitter*> found;
    gameObject().GetComponentsInChildren<game::DamageEmitter>(found);
    for (game::DamageEmitter* e : found) emitters_.push_back(engine::MakeRef(e));
    if (!game::IsHitPeer()) return;
    // The target may have been initialised elsewhere already; doing it twice would reset it.
    if (auto* c = target ? target->GetComponent<game::CreatureObject>() : nullptr; c && !c->IsInit()) c->Init();
}

void TestTurret::Update() {
    if (!game::IsHitPeer() || emitters_.empty() || !target) return;
    timer_ += engine::Time::deltaTime();
    // The first shot waits for first, later ones for interval: with 1 and 2 they come at about 1,
    // 3 and 5 seconds.
    if (timer_ < (fired_ ? interval : first)) return;
    timer_ = 0;
    fired_ = true;
    game::DamageEmitter* e = emitters_[next_].get();
    // Emitters take turns: three of them fire 0, 1, 2, 0. The index moves on before the null
    // check, so a lost emitter costs its own turn and does not block the rest. The empty list was
    // ruled out above, which keeps the remainder valid.
    next_ = (next_ + 1) % emitters_.size();
    if (!e) return;
    // Aimed from the emitter, not from the turret's centre, at where the target is now.
    const Vector2 to = target->transform().position().xy() - e->transform().position().xy();
    e->Init(ownerId, game::Faction::Monster);
    e->Emit(to.normalized());
}

}  // namespace app
