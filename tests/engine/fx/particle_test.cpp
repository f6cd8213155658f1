/*
 * These tests drive particle systems through emission, ageing, stopping, pooling, drawing and
 * parsing. Most of them call Simulate with chosen steps, so the timing is exact and does not
 * depend on the frame loop; the pooling test uses Frames to go through the component's own update.
 * Make builds a system and adds its finished signal to one counter, which is shared by the systems
 * of a test. Particles are born with age 0 and do not move in the step that emits them, which is
 * why many tests begin with a tiny step.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

class ParticleTest : public testing_support::WorldTest {
protected:
    ParticleSystem* Make(ParticleSettings s, bool play = true) {
        auto* go = world.CreateGameObject("Burst");
        // The object is inactive while the component is added, so that playOnAwake is set before
        // activation reads it.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>(s);
        ps->playOnAwake = play;
        go->SetActive(true);
        // The listener is connected after activation and counts for the fixture as a whole, so a
        // test with several systems sees the sum of their finished runs.
        ps->finished.Connect([this] { ++finished; });
        return ps;
    }
    // Makes a run of 0.1 s with no steady rate and a single burst at time 0. Equal ends of the
    // lifetime range give every particle the same life, so the moment of death can be computed.
    static ParticleSettings Burst(int count, float life) {
        ParticleSettings s;
        s.duration = 0.1f;
        s.rate = 0;
        s.bursts = {{0, count}};
        s.lifetime = {life, life};
        return s;
    }
    int finished = 0;
};

TEST_F(ParticleTest, BurstLivesItsLifetimeThenTheRunFinishesOnce) {
    ParticleSystem* ps = Make(Burst(24, 0.5f));
    ps->Simulate(0.05f);
    EXPECT_EQ(ps->particleCount(), 24u);
    EXPECT_TRUE(ps->isEmitting());
    ps->Simulate(0.1f);
    // The run is 0.15 s in, past its duration of 0.1 s: emission has ended, but the system goes on
    // playing until its last particle dies.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 24u);
    ps->Simulate(0.3f);  // 0.45 s old
    EXPECT_EQ(finished, 0);
    ps->Simulate(0.1f);
    // The particles had age 0 after the first step, so their age is now 0.1 + 0.3 + 0.1 = 0.5 s,
    // their whole lifetime.
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isPlaying());
    // A further step after the end shows that the signal is not raised a second time.
    ps->Simulate(1);
    EXPECT_EQ(finished, 1);
    // Play starts a fresh run with its burst again.
    ps->Play();
    ps->Simulate(0.01f);
    EXPECT_EQ(ps->particleCount(), 24u);
}

TEST_F(ParticleTest, EmissionTimingRateDelayLoopAndCap) {
    struct Case {
        const char* what;
        ParticleSettings s;
        float seconds;
        size_t alive;
        bool playing;
    };
    auto base = [] {
        ParticleSettings s;
        s.duration = 1;
        s.rate = 10;
        s.lifetime = {5, 5};
        return s;
    };
    ParticleSettings delayed = base();
    delayed.startDelay = 0.5f;
    ParticleSettings looping = base();
    looping.loop = true;
    looping.bursts = {{0.5f, 3}};
    ParticleSettings capped = base();
    capped.rate = 1000;
    capped.maxParticles = 50;
    ParticleSettings shortLived = base();
    shortLived.lifetime = {0.25f, 0.25f};
    // Worked out at 10 particles a second: a run of 1 s emits 10, and with lives of 5 s they are
    // still there at 2 s. A delay of 0.5 s leaves half a second, so 5. The loop emits 22 in 2.2 s,
    // plus bursts of 3 at 0.5 s and 1.5 s. Lives of 0.25 s are over by about 1.25 s, so that run
    // has ended by 2 s.
    const Case cases[] = {
        {"rate over the duration", base(), 2, 10, true},
        {"start delay holds emission", delayed, 1, 5, true},
        {"a loop keeps emitting, bursts every cycle", looping, 2.2f, 22 + 6, true},
        {"the cap holds the count", capped, 1, 50, true},
        {"short lives end the run", shortLived, 2, 0, false},
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = Make(c.s);
        // Rounding keeps the step count right when the float quotient falls just under a whole
        // number, as 2.2 / 0.05 = 44 might. At rate 10 a step is worth half a particle, so the
        // fraction has to carry over between steps.
        for (int i = 0; i < int(std::lround(c.seconds / 0.05f)); ++i) ps->Simulate(0.05f);
        // A tolerance of one particle allows for an emission that falls on the edge of a step.
        EXPECT_NEAR(double(ps->particleCount()), double(c.alive), 1.0) << c.what;
        EXPECT_EQ(ps->isPlaying(), c.playing) << c.what;
    }
}

TEST_F(ParticleTest, StopDisabledEmissionAndColourOverLife) {
    ParticleSettings s = Burst(4, 1);
    s.startColor = {1, 0, 0, 1};
    s.endColor = {0, 0, 1, 0};
    s.endSize = 0;
    ParticleSystem* ps = Make(s);
    ps->Simulate(0.01f);  // born in this step, still
    EXPECT_EQ(ps->particles()[0].age, 0);
    // Age 0.5 of a 1 s life is half way: red goes from 1 to 0.5, alpha from 1 to 0.5, and the size
    // to half on its way to 0.
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 4u);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(ps->ColorAt(p).r, 0.5f, 1e-4);
    EXPECT_NEAR(ps->ColorAt(p).a, 0.5f, 1e-4);
    EXPECT_NEAR(ps->SizeAt(p), p.size * 0.5f, 1e-5);

    // Stop keeps the particles; Stop(clear) ends the run at the next step.
    ParticleSettings endless = s;
    endless.loop = true;
    endless.rate = 20;
    ParticleSystem* looping = Make(endless);
    looping->Simulate(0.5f);
    looping->Stop();
    size_t left = looping->particleCount();
    EXPECT_GT(left, 0u);
    looping->Simulate(0.1f);
    // The oldest particle is at most 0.6 s old and lives for 1 s, so none dies here and a changed
    // count could only come from further emission.
    EXPECT_EQ(looping->particleCount(), left);
    looping->Stop(true);
    looping->Simulate(0.1f);
    EXPECT_FALSE(looping->isPlaying());

    // With emission off a run emits nothing and finishes after its duration.
    ParticleSystem* off = Make(Burst(10, 1));
    // Emission is switched off before the first step, while the burst at time 0 is still to come.
    off->SetEmissionEnabled(false);
    off->Simulate(0.2f);
    EXPECT_EQ(off->particleCount(), 0u);
    EXPECT_FALSE(off->isPlaying());
    // The two are the looping system and the one without emission; the first system is only about
    // half a second into lives of 1 s and has not finished.
    EXPECT_EQ(finished, 2);
}

TEST_F(ParticleTest, EnablingAPooledEffectPlaysItAfresh) {
    ParticleSystem* ps = Make(Burst(5, 1));
    Frames(2);
    EXPECT_EQ(ps->particleCount(), 5u);
    ps->gameObject().SetActive(false);
    // Disabling drops the particles at once, and the last check shows that this does not count as
    // a finished run.
    EXPECT_EQ(ps->particleCount(), 0u);
    ps->gameObject().SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 5u);
    EXPECT_EQ(finished, 0);
}

TEST_F(ParticleTest, ParticlesAreDrawnWhereTheyFly) {
    auto target = RenderTarget::OpenOffscreen({200, 100});
    ASSERT_TRUE(target);
    auto* cam = world.CreateGameObject("cam")->AddComponent<Camera>();
    cam->backgroundColor = Color::black();
    ParticleSettings s = Burst(40, 10);
    s.speed = {2, 2};
    s.direction = 0;  // all to the right
    s.spread = 0;
    s.size = {0.8f, 0.8f};
    s.startColor = s.endColor = Color::green();
    ParticleSystem* ps = Make(s);
    ps->transform().SetPosition({-3, 0});
    // The tiny step emits the burst at (-3, 0) without moving it, so the next step carries it the
    // full 2 units.
    ps->Simulate(0.01f);
    ps->Simulate(1.0f);  // 2 units on: at (-1, 0), 10 pixels per unit
    ps->transform().SetPosition({3, 3});  // world space: the particles stay
    target->Draw(world);
    Color c = target->PixelAt(100 - 10, 50);
    EXPECT_GT(c.g, 0.9f);
    // This is the emitter's first place, x = -3. The particles around x = -1 reach 0.4 units to
    // each side, so it is dark again.
    EXPECT_LT(target->PixelAt(100 - 30, 50).g, 0.1f);
}

TEST_F(ParticleTest, SettingsFromData) {
    auto s = ParticleSettings::Parse(R"({"duration": 0.5, "lifetime": [0.3, 0.6], "speed": 3,
        "bursts": [{"time": 0, "count": 24}], "startColor": "#FFE080", "shape": "square"})", "t");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->lifetime, Vector2(0.3f, 0.6f));
    // A single number stands for a range with equal ends, so 3 becomes (3, 3).
    EXPECT_EQ(s->speed, Vector2(3, 3));
    EXPECT_TRUE(s->square);
    // The total is the duration plus the longest life: 0.5 + 0.6 = 1.1 s.
    EXPECT_FLOAT_EQ(s->TotalLength(), 1.1f);
    LogCapture log;
    // A misspelt member makes the whole parse fail, so a typing error in the data does not pass as
    // a default value.
    EXPECT_FALSE(ParticleSettings::Parse(R"({"lifetim": 1})", "t"));
    EXPECT_FALSE(ParticleSettings::Parse(R"({"startColor": "red"})", "t"));
    EXPECT_TRUE(log.Contains("unknown member 'lifetim'"));
}

}  // namespace
