// Camera shakes and hit feedback: the shake levels, the shake setting, a
// shake cut short by an earlier one's end, the pose after quick hits, where
// a hit effect shows, and the feedback on both peers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/CameraShot.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Template.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/render/Look.h"
#include "engine/render/Renderer.h"
#include "frame/camera/CameraShakeController.h"
#include "frame/camera/ShakeCamera.h"
#include "frame/feedback/HitParticle.h"
#include "frame/feedback/HitShake.h"
#include "frame/feedback/HurtFlashFX.h"
#include "frame/pool/PoolManager.h"
#include "support/DrawSupport.h"
#include "support/TestSupport.h"
#include "support/TwoPeers.h"

namespace game {
namespace {

using engine::Vector3;

struct ShakeTest : testing_support::WorldTest {
    ShakeTest() {
        engine::GameObject* go = world.CreateGameObject("PlayerCamera");
        shot = go->AddComponent<engine::CameraShot>();
        auto* c = go->AddComponent<CameraShakeController>();
        c->IdleAmplitude = 0.04f;
        c->IdleFrequency = 0.3f;
        Frames(1);
    }
    // The shake volume is static and outlives the world, so it goes back to 1 here; otherwise the
    // zero set by one test would flatten the shakes of the next.
    ~ShakeTest() override { CameraShakeController::SetShakeVolume(1); }
    void Shake(ShakeAmplitude level) { ShakeCamera::StartShake(level); }
    std::pair<float, float> Noise() const { return {shot->noise.amplitudeGain, shot->noise.frequencyGain}; }
    engine::CameraShot* shot = nullptr;
};

using Gains = std::pair<float, float>;

TEST_F(ShakeTest, EachLevelRaisesItsShakeAndOtherValuesRaiseNothing) {
    struct Case {
        int level;
        float duration, amplitude, frequency;
    };
    // The values 4 and -1 lie outside the four levels and must give an event of zeros.
    for (Case c : {Case{0, 0.2f, 0.05f, 5}, Case{1, 0.3f, 0.1f, 7}, Case{2, 0.4f, 0.15f, 9}, Case{3, 0.5f, 0.2f, 10},
                   Case{4, 0, 0, 0}, Case{-1, 0, 0, 0}}) {
        SCOPED_TRACE(c.level);
        // ShakeOf only works out the event and raises nothing, which is why the noise is still
        // idle after six calls.
        CameraShakeEvent e = ShakeCamera::ShakeOf(ShakeAmplitude(c.level));
        EXPECT_FLOAT_EQ(e.duration, c.duration);
        EXPECT_FLOAT_EQ(e.amplitude, c.amplitude);
        EXPECT_FLOAT_EQ(e.frequency, c.frequency);
    }
    EXPECT_EQ(Noise(), (Gains{0.04f, 0.3f}));  // at rest from the start
    // No frame runs between this call and the check: the gains are on the shot as soon as
    // StartShake returns.
    Shake(ShakeAmplitude::Extreme);
    EXPECT_EQ(Noise(), (Gains{0.2f, 10}));
}

// The volume scales the amplitude alone: 0.15 times 0 gives 0, while the Strong frequency of 9
// stays.
TEST_F(ShakeTest, AShakeSettingOfZeroKeepsTheFrequencyWithoutAmplitude) {
    CameraShakeController::SetShakeVolume(0);
    Shake(ShakeAmplitude::Strong);
    EXPECT_EQ(Noise(), (Gains{0, 9}));
}

// Shakes overwrite each other and the first to end puts the noise to rest.
TEST_F(ShakeTest, AMildShakeInsideAStrongOneEndsThreeTenthsAfterTheStrongBegan) {
    const double dt = 0.01;
    Shake(ShakeAmplitude::Strong);
    Frames(10, dt);
    // Mild lasts 0.2 s and begins at 0.1 s, so it ends at 0.3 s, before Strong's own end at 0.4 s.
    // The checks at 0.28 s and 0.32 s stand two frames to either side of that moment.
    Shake(ShakeAmplitude::Mild);
    EXPECT_EQ(Noise(), (Gains{0.05f, 5}));
    Frames(18, dt);  // 0.28 s after the strong one began
    EXPECT_EQ(Noise(), (Gains{0.05f, 5}));
    Frames(4, dt);  // 0.32 s
    EXPECT_EQ(Noise(), (Gains{0.04f, 0.3f}));
    // This reaches 0.52 s. Strong's end at 0.4 s passes while the noise is already idle and must
    // not disturb it.
    Frames(20, dt);  // past the strong one's own end
    EXPECT_EQ(Noise(), (Gains{0.04f, 0.3f}));
}

struct HitTest : testing_support::WorldTest {
    HitTest() {
        world.Singleton<engine::LookLibrary>().Add(testing_support::BoxLook("box", engine::Color::white(), {1, 1}));
    }
    // The angle, colour and sorting order all differ from plain defaults, so a component that
    // resets to defaults instead of the values it found is caught. T is added last, when the pose
    // and the renderer are already in place.
    template <class T>
    T* Receiver(Vector3 at) {
        engine::GameObject* go = world.CreateGameObject("target");
        go->transform().SetPosition(at);
        go->transform().SetLocalEulerAngles({0, 0, 10});
        auto* r = go->AddComponent<engine::LookRenderer>("box");
        r->SetColor({0.8f, 0.6f, 0.4f, 1});
        r->SetSortingOrder(7);
        return go->AddComponent<T>();
    }
    // Static, so the two-peer test can use it without this fixture. Without an argument the hit
    // carries the zero point.
    static DamageInfo HitAt(Vector3 p = {}) {
        DamageInfo d;
        d.position = p;
        return d;
    }
    // A shake cut short by a second hit must not leave the object turned,
    // grown or darkened; HitShakeRecovery also puts the position back.
    template <class T>
    void TwoQuickHitsRestoreThePose(bool restoresPosition) {
        T* shake = Receiver<T>({1, 2, 0});
        shake->positionStrength = {0.3f, 0.3f, 0};
        shake->rotationStrength = {0, 0, 30};
        Frames(1);
        shake->OnDamage(HitAt());
        Frames(3);  // 0.05 s
        engine::Transform& tr = shake->transform();
        // Proves that the first shake is still running, so the second hit really does interrupt
        // it.
        EXPECT_NE(tr.localScale(), (Vector3{1, 1, 1}));
        shake->OnDamage(HitAt());
        Frames(30);
        EXPECT_NEAR(tr.localEulerAngles().z, 10, 0.01);
        EXPECT_EQ(tr.localScale(), (Vector3{1, 1, 1}));
        // HitShake may end displaced, so it is only held to a distance below 0.6, twice the
        // strength of 0.3 on one axis.
        if (restoresPosition) EXPECT_EQ(tr.localPosition(), (Vector3{1, 2, 0}));
        else EXPECT_LT((tr.localPosition() - Vector3{1, 2, 0}).magnitude(), 0.6f);
        EXPECT_TRUE(testing_support::Near(shake->template GetComponent<engine::LookRenderer>()->color(),
                                          {0.8f, 0.6f, 0.4f, 1}));
    }
};

TEST_F(HitTest, TwoQuickHitsRestoreRotationScaleAndColour) {
    {
        SCOPED_TRACE("HitShake");
        TwoQuickHitsRestoreThePose<HitShake>(false);
    }
    {
        SCOPED_TRACE("HitShakeRecovery");
        TwoQuickHitsRestoreThePose<HitShakeRecovery>(true);
    }
}

TEST_F(HitTest, AHitEffectShowsAtTheHitPointOrAtTheObjectForTheZeroPoint) {
    world.templates().Register("test/HitFx", [](engine::GameObject& go) { go.AddComponent<engine::LookRenderer>("box"); });
    world.CreateGameObject("PoolManager")->AddComponent<PoolManager>();
    auto* hit = Receiver<HitParticle>({2, 3, 0});
    hit->hitParticle = "test/HitFx";
    Frames(1);
    // The zero vector stands for "no hit point" and falls back to the object at (2, 3, 0). The
    // second point has a y close to zero but is not the zero vector, so it is used as it is.
    for (auto [at, shown] : {std::pair{Vector3{}, Vector3{2, 3, 0}}, {Vector3{5, 0.001f, 0}, Vector3{5, 0.001f, 0}}}) {
        engine::GameObject* fx = hit->Feedback(at);
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->transform().position(), shown);
        EXPECT_EQ(fx->GetComponent<engine::LookRenderer>()->sortingOrder(), 7);  // drawn with what was hit
    }
    hit->hitParticle.clear();
    EXPECT_EQ(hit->Feedback({}), nullptr);  // without an effect only the sound plays
}

TEST_F(HitTest, TheHurtFlashPulsesEachTimeItIsShownAndThenHides) {
    engine::BuildPaths::UseDefaultResourcePaths();
    const engine::Template* t = engine::Resources::Load("UI/HurtFlashFX");
    ASSERT_NE(t, nullptr);
    engine::GameObject* overlay = world.Instantiate(*t);
    auto* fx = overlay->GetComponent<HurtFlashFX>();
    ASSERT_TRUE(fx && fx->flash);
    // The second round shows that activating the overlay again restarts the pulse from its
    // beginning.
    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown);
        overlay->SetActive(true);
        Frames(5);  // 0.083 s: about the peak
        EXPECT_GT(fx->flash->alpha(), 0.15f);
        EXPECT_LE(fx->flash->alpha(), 0.2f + 1e-6f);
        // Eleven frames make 0.183 s, by which time the overlay has switched itself off.
        Frames(6);
        EXPECT_NEAR(fx->flash->alpha(), 0, 1e-6);
        EXPECT_FALSE(overlay->activeSelf());
    }
}

// Each feedback takes one effect from the pool, so the active effects count it.
int ShownEffects(engine::World& w) {
    // SharedInstance takes no world, so the scope decides which peer's pool is counted. A pool
    // that does not exist yet counts as zero effects.
    engine::WorldScope s(w);
    PoolManager* pool = PoolManager::SharedInstance();
    Pool* p = pool ? pool->FindPool("HitFx") : nullptr;
    int n = 0;
    if (p)
        for (const auto& go : p->objList) n += go && go->activeSelf();
    return n;
}

TEST(HitFeedbackTwoPeers, ANetworkedReceiverShowsAHitOnceOnEachPeerAndAPlainOneOnlyOnTheHost) {
    engine::BuildPaths::UseDefaultResourcePaths();
    testing_support::TwoPeers peers;
    peers.RegisterTemplate("HitFx", [](engine::GameObject& go) { go.AddComponent<engine::LookRenderer>(); });
    peers.RegisterTemplate("test/NetTarget", [](engine::GameObject& go) {
        // The identity is what sets this target apart from the plain receiver made later in the
        // test.
        go.AddComponent<engine::NetworkIdentity>();
        go.AddComponent<HitParticle>()->hitParticle = "HitFx";
    });
    for (engine::World* w : {&peers.host, &peers.guest}) {
        engine::WorldScope s(*w);
        engine::GameObject* go = w->CreateGameObject("PoolManager");
        w->DontDestroyOnLoad(go);
        go->AddComponent<PoolManager>();
    }
    ASSERT_TRUE(peers.Connect());
    HitParticle* target = peers.OnHost([&] {
        engine::GameObject* go = peers.host.Instantiate(*peers.host.FindTemplate("test/NetTarget"), {1, 1, 0}, {});
        EXPECT_TRUE(peers.server().Spawn(*go));
        return go->GetComponent<HitParticle>();
    });
    // The spawn takes some steps to reach the guest, so the hit has to wait until the guest knows
    // the net id.
    ASSERT_TRUE(peers.StepUntil([&] { return peers.guestClient().FindSpawned(target->netId()) != nullptr; }));
    peers.Step(2);  // started on both peers

    // Only the host is hit, so the guest's effect can only have come over the network. The host's
    // count of exactly 1 also rules out a second effect from its own message.
    peers.OnHost([&] { target->OnDamage(HitTest::HitAt({3, 0, 0})); });
    peers.Step(3);
    EXPECT_EQ(ShownEffects(peers.host), 1);
    EXPECT_EQ(ShownEffects(peers.guest), 1);

    // Without an identity the hit stays local. The first effect has nothing that hides it, so the
    // host's count goes from 1 to 2 and the guest's stays at 1.
    HitParticle* plain = peers.OnHost([&] {
        auto* h = peers.host.CreateGameObject("plain")->AddComponent<HitParticle>();
        h->hitParticle = "HitFx";
        return h;
    });
    peers.Step(1);
    peers.OnHost([&] { plain->OnDamage(HitTest::HitAt({-3, 0, 0})); });
    peers.Step(3);
    EXPECT_EQ(ShownEffects(peers.host), 2);
    EXPECT_EQ(ShownEffects(peers.guest), 1);
}

}  // namespace
}  // namespace game
