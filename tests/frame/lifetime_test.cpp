// Components that end an object's life and choose its variant: timers,
// emitters, sounds, blinking, and the choices a revisited room repeats.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenAnimation.h"
#include "frame/effects/Animations.h"
#include "frame/effects/Lifetime.h"
#include "frame/effects/Variants.h"
#include "frame/pool/PoolManager.h"
#include "frame/ports/IStorageItem.h"
#include "support/TestSupport.h"

namespace game {
namespace {

using engine::GameObject;

constexpr double kStep = 0.05;  // 20 frames a second: times land on whole frames

engine::ParticleSettings Emitter(bool loop, float duration = 0.5f) {
    engine::ParticleSettings s;
    s.loop = loop;
    s.duration = duration;
    s.rate = 20;
    s.lifetime = {0.2f, 0.3f};
    return s;
}

class LifetimeTest : public testing_support::WorldTest {
protected:
    // An object that is given its parts before it wakes.
    template <class F>
    GameObject* Make(const char* name, F&& parts) {
        GameObject* go = world.CreateGameObject(name);
        // A new object is active from the start. Switching it off holds back the waking of its
        // components until the parts have set their fields.
        go->SetActive(false);
        parts(*go);
        go->SetActive(true);
        return go;
    }
    // Adding 0.5 rounds to the nearest frame: 0.65 / 0.05 may come out just under 13 and would
    // otherwise be cut to 12.
    void Seconds(double s) { Frames(int(s / kStep + 0.5), kStep); }
};

TEST_F(LifetimeTest, AutoHideStopsItsEmittersEarlyThenHides) {
    engine::ParticleSystem* emitter = nullptr;
    GameObject* go = Make("smoke", [&](GameObject& g) {
        emitter = g.AddComponent<engine::ParticleSystem>(Emitter(true));
        auto* hide = g.AddComponent<AutoHide>();
        hide->duration = 1;
        // The emitters stop this long before the end: 1 - 0.3 = 0.7 s.
        hide->particleHideEarly = 0.3f;
    });
    Seconds(0.65);
    EXPECT_TRUE(emitter->isEmitting());
    Seconds(0.1);  // 0.75: past 0.7
    EXPECT_FALSE(emitter->isEmitting());
    EXPECT_GT(emitter->particleCount(), 0u);  // the particles live on
    Seconds(0.2);
    EXPECT_TRUE(go->activeSelf());
    Seconds(0.1);  // 1.05
    EXPECT_FALSE(go->activeSelf());
    // Enabled again, it runs afresh.
    go->SetActive(true);
    // Still short of 0.7 s on the new run. Both the timer and the emitter must have started over
    // for this to hold.
    Seconds(0.65);
    EXPECT_TRUE(go->activeSelf() && emitter->isEmitting());
}

TEST_F(LifetimeTest, AnEffectLastsAsLongAsItsLongestPart) {
    GameObject* go = Make("boom", [&](GameObject& g) {
        engine::ParticleSettings s = Emitter(false, 0.5f);
        s.startDelay = 0.2f;
        s.lifetime = {0.3f, 0.8f};
        g.AddComponent<engine::ParticleSystem>(s);
    });
    EXPECT_FLOAT_EQ(AutoHideParticle::ParticleSystemLength(*go), 1.0f);  // delay + the longer of 0.5 and 0.8
    // A child of the effect: the length is taken over the whole tree, not just the root.
    GameObject* flash = world.CreateGameObject("flash", go);
    auto* tween = flash->AddComponent<engine::TweenAnimation>();
    // The tween counts even though it does not play by itself: 0.5 + 1 = 1.5 s, longer than the
    // 1.0 s of the particles.
    tween->playOnEnable = false;
    tween->delay = 0.5f;
    tween->duration = 1;
    EXPECT_FLOAT_EQ(AutoHideParticle::ParticleSystemLength(*go), 1.5f);
    auto* frames = flash->AddComponent<BiboxAnimation>();
    frames->sprites = {"a", "b", "c", "d"};
    // The duration is that of one sprite, so four sprites take 4 x 0.5 = 2.0 s.
    frames->duration = 0.5f;
    EXPECT_FLOAT_EQ(AutoHideParticle::ParticleSystemLength(*go), 2.0f);
    GameObject* spark = world.CreateGameObject("spark", flash);
    // One looping emitter anywhere below makes the whole effect endless, reported as -1 however
    // long the other parts are.
    spark->AddComponent<engine::ParticleSystem>(Emitter(true));
    EXPECT_FLOAT_EQ(AutoHideParticle::ParticleSystemLength(*go), -1);
}

TEST_F(LifetimeTest, ALoopingEffectNeverHidesAndAnotherWaitsForItsSound) {
    GameObject* fountain = Make("fountain", [](GameObject& g) {
        g.AddComponent<engine::ParticleSystem>(Emitter(true));
        g.AddComponent<AutoHideParticle>();
    });
    world.Singleton<engine::AudioSystem>().Open(true);
    engine::AudioClip tone;
    tone.sampleRate = 1000;
    tone.samples.assign(1500, 0.2f);  // 1.5 s
    engine::AudioSource* sound = nullptr;
    GameObject* hit = Make("hit", [&](GameObject& g) {
        g.AddComponent<engine::ParticleSystem>(Emitter(false, 0.3f));  // 0.3 s
        sound = g.AddComponent<engine::AudioSource>();
        sound->clip = std::make_shared<const engine::AudioClip>(tone);
        g.AddComponent<AutoHideParticle>();
    });
    sound->Play();
    // The clip lasts 1.5 s, so the object must still be there at 1.3 s and be gone by 1.7 s.
    Seconds(1.3);
    EXPECT_TRUE(hit->activeSelf());  // the particles are long gone, the sound is not
    Seconds(0.4);
    EXPECT_FALSE(hit->activeSelf());
    Seconds(8);
    EXPECT_TRUE(fountain->activeSelf());
    // The endless length of -1 ends up in duration, where it means that the object is not hidden
    // by time.
    EXPECT_EQ(fountain->GetComponent<AutoHideParticle>()->duration, -1);
}

TEST_F(LifetimeTest, AutoFlashOutIsSteadyThenBlinksThenIsGoneWithItsRenderersOn) {
    AutoFlashOut* flash = nullptr;
    GameObject* coin = Make("coin", [&](GameObject& g) {
        g.AddComponent<engine::LookRenderer>();
        // The second renderer sits on a child and must be found as well, which is why the list is
        // expected to hold 2.
        world.CreateGameObject("shine", &g)->AddComponent<engine::LookRenderer>();
        flash = g.AddComponent<AutoFlashOut>();
    });
    auto* body = coin->GetComponent<engine::LookRenderer>();
    const double dt = 0.02;
    int toggles = 0;
    bool was = true;
    double t = 0;
    // The limit of 10 s ends the loop if the object never hides; the check on t then fails instead
    // of the test hanging.
    for (; coin->activeSelf() && t < 10; t += dt) {
        world.RunFrames(1, dt);
        if (body->enabled() != was) {
            ++toggles;
            was = body->enabled();
            EXPECT_GT(t, 3.0) << "blinked while steady";
        }
    }
    EXPECT_NEAR(t, 5.0, 0.05);
    // With frames of 0.02 s a switch comes every 0.10 to 0.12 s, which makes roughly 16 to 20
    // switches in 2 s.
    EXPECT_NEAR(toggles, 18, 3);  // about every 0.1 s (each frame past it) for 2 s
    // The blink may stop on an off phase, so the renderers must be switched on again or a reused
    // object would come back invisible.
    for (const auto& r : flash->renderList) EXPECT_TRUE(r->enabled());
    EXPECT_EQ(flash->renderList.size(), 2u);
    EXPECT_FALSE(flash->enabled());
    // Reused without being enabled by its spawner, it no longer times out.
    coin->SetActive(true);
    // Eight seconds, well past the five of the first run. The component has disabled itself, so
    // activating the object alone does not start it again.
    Frames(400, dt);
    EXPECT_TRUE(coin->activeSelf());
}

TEST_F(LifetimeTest, LateDestoryGoesOnItsThirdUpdate) {
    // One step is 500 times the other, yet the object goes on the same update: updates are counted
    // here, not time.
    for (double dt : {0.001, 0.5}) {
        // The Ref turns empty when the object is destroyed, so it can be tested afterwards; a raw
        // pointer would dangle.
        engine::Ref<GameObject> go(world.CreateGameObject("late"));
        go->AddComponent<LateDestory>();
        Frames(1, dt);  // starts, first update
        Frames(1, dt);
        EXPECT_TRUE(go) << dt;
        Frames(1, dt);
        EXPECT_FALSE(go) << dt;
    }
}

TEST_F(LifetimeTest, TheSimpleTimersEndOnTime) {
    GameObject* child = nullptr;
    GameObject* delay = Make("delay", [](GameObject& g) { g.AddComponent<DelayHideObject>(); });
    GameObject* parent = Make("parent", [&](GameObject& g) {
        child = world.CreateGameObject("child", &g);
        // Starts hidden, so its being active after Make shows that AutoHideChild switched it on.
        child->SetActive(false);
        auto* c = g.AddComponent<AutoHideChild>();
        c->duration = 0.5f;
        c->hideChilds.emplace_back(child);
    });
    GameObject* fade = Make("fade", [](GameObject& g) {
        g.AddComponent<engine::LookRenderer>();
        auto* f = g.AddComponent<AutoFadeOut>();
        // The fade runs from 1 s to 1.5 s, so the check at 1.25 s falls in the middle and the one
        // at 1.65 s after its end.
        f->startFade = 1;
        f->fadeDuration = 0.5f;
    });
    EXPECT_TRUE(child->activeSelf());  // shown on enable
    Seconds(0.45);
    EXPECT_TRUE(child->activeSelf());
    Seconds(0.1);
    EXPECT_FALSE(child->activeSelf());
    // Only the listed children are hidden; the object that carries the timer stays.
    EXPECT_TRUE(parent->activeSelf());
    Seconds(0.7);  // 1.25: fading
    EXPECT_TRUE(fade->activeSelf());
    EXPECT_LT(fade->GetComponent<engine::LookRenderer>()->alpha(), 1);
    Seconds(0.4);
    EXPECT_FALSE(fade->activeSelf());
    Seconds(0.4);  // 2.05
    EXPECT_FALSE(delay->activeSelf());
    // The fade took the alpha down, so enabling must bring it back to 1 or the reused object would
    // stay invisible.
    fade->SetActive(true);
    EXPECT_EQ(fade->GetComponent<engine::LookRenderer>()->alpha(), 1);
}

TEST_F(LifetimeTest, DisableParticleLeavesItsEffectWhereItWasDisabled) {
    world.templates().Register("Puff", [](GameObject& g) { g.AddComponent<engine::LookRenderer>(); });
    world.CreateGameObject("PoolManager")->AddComponent<PoolManager>();
    GameObject* crate = Make("crate", [](GameObject& g) { g.AddComponent<DisableParticle>()->disableParticle = "Puff"; });
    // Moved after it was made, so the effect must take the position at the moment of disabling and
    // not at waking.
    crate->transform().SetPosition({3, -2, 0});
    crate->SetActive(false);
    Pool* puffs = PoolManager::SharedInstance()->FindPool("Puff");
    ASSERT_NE(puffs, nullptr);
    ASSERT_EQ(puffs->objList.size(), 1u);
    EXPECT_TRUE(puffs->objList[0]->activeSelf());
    EXPECT_EQ(puffs->objList[0]->transform().position(), (engine::Vector3{3, -2, 0}));
    crate->SetActive(true);
    world.Destroy(crate);  // destroyed, it leaves one too; so does the world's end
    Frames(1);
    // Nothing hides the first effect, so the pool cannot hand it out again and has to grow to 2.
    EXPECT_EQ(puffs->objList.size(), 2u);
}

// --- variants ---------------------------------------------------------------

// The room-state store as the level flow will keep it: entries by object
// name, handed back while a room is being restored.
struct RoomStore {
    std::map<std::string, Json> entries;
    bool restoring = false;
    // Filled by Setup and run once by StoreRoom. They are dropped afterwards because the items
    // behind them go with their room.
    std::vector<std::function<void()>> writers;
    void StoreRoom() {
        for (auto& w : writers) w();
        writers.clear();
    }
    // Returns a reference to the pointer, so the fixture can set and clear the current store
    // through the same call. It must be set before an item's Setup runs.
    static RoomStore*& Current() {
        static RoomStore* s = nullptr;
        return s;
    }
};

struct FakeStorageItem : engine::Component, IStorageItem {
    Json data = Json::object();
    // A key that is not there gives a null value, which is how a reader sees that nothing was
    // stored.
    Json GetData(const std::string& key) const override { return data.contains(key) ? data[key] : Json(); }
    void SetData(const std::string& key, Json value) override { data[key] = std::move(value); }
    const std::string& StorageID() const override { return gameObject().name(); }
    Json WriteEntry() override { return data; }
    void Setup(std::function<void()> writer, std::function<void()> reader) override {
        RoomStore* store = RoomStore::Current();
        // The writer is kept by the store and may outlast the item. The Ref lets it notice that
        // and leave the entry alone.
        engine::Ref<FakeStorageItem> self(this);
        const std::string name = gameObject().name();
        store->writers.push_back([store, self, name, writer] {
            if (!self) return;
            // The writer first puts its values into data and only then is data copied; the other
            // way round would store the state from before the writer ran.
            writer();
            store->entries[name] = self->data;
        });
        if (store->restoring) {
            // The entry has to be in place before the reader runs, since the reader asks for its
            // values through GetData.
            data = store->entries[name];
            reader();
        }
    }
    static IStorageItem* Make(GameObject& go) { return go.AddComponent<FakeStorageItem>(); }
};

// Registers a room with one object that may hide and one that shows a single child of three, and
// routes their storage through the fake. Visits then alternate between the room and an empty hall,
// so the room is built anew each time.
class VariantTest : public LifetimeTest {
protected:
    VariantTest() {
        RoomStore::Current() = &store;
        // The maker is global to the program, so the one found here is kept and put back in the
        // destructor.
        previous = IStorageItem::SetMaker(&FakeStorageItem::Make);
        world.scenes().Register("Hall", [](engine::World&, const engine::Scene&) {});
        world.scenes().Register("Room", [this](engine::World& w, const engine::Scene&) {
            GameObject* deco = w.CreateGameObject("Deco");
            // Inactive until the children and rates are set, because the choice is made on waking
            // and needs the full list.
            deco->SetActive(false);
            deco->AddComponent<ProbablyHide>();
            GameObject* variants = w.CreateGameObject("Variants");
            variants->SetActive(false);
            auto* choice = variants->AddComponent<RandomActiveChild>();
            for (const char* n : {"A", "B", "C"}) choice->rooms.emplace_back(w.CreateGameObject(n, variants));
            choice->rates = {1, 1, 1};
            deco->SetActive(true);
            variants->SetActive(true);
        });
    }
    ~VariantTest() override {
        IStorageItem::SetMaker(previous);
        RoomStore::Current() = nullptr;
    }
    // Visits the room: what shows, as "Deco" (or "-") and the variant's name.
    std::string Visit() {
        world.scenes().LoadScene("Room");
        Frames(3);
        std::string shown = world.Find("Deco") ? "Deco" : "-";
        for (const char* n : {"A", "B", "C"})
            if (world.Find(n)) shown += std::string(" ") + n;
        // Stored before the hall is loaded: once the room is gone, the writers find their items
        // gone and write nothing.
        store.StoreRoom();
        world.scenes().LoadScene("Hall");
        Frames(1);
        return shown;
    }

    RoomStore store;
    IStorageItem::Maker previous = nullptr;
};

TEST_F(VariantTest, ARevisitedRoomRepeatsItsChoices) {
    const std::string first = Visit();
    EXPECT_EQ(first.size(), std::string("Deco A").size());  // one variant of three shows
    store.restoring = true;
    // A fresh draw among three equal variants would match six times in a row only about once in
    // 729, so a choice that is not restored shows up here.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Visit(), first) << i;
    // A fresh room (not restored) draws again, and its entries say what it drew.
    store.restoring = false;
    std::set<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        std::string shown = Visit();
        seen.insert(shown);
        EXPECT_EQ(shown.substr(0, 4) == "Deco", !store.entries["Deco"]["IsHide"].get<bool>());
        // The letter gives the index: 'A' is 0 and 'C' is 2.
        EXPECT_EQ(shown.back() - 'A', store.entries["Variants"]["Index"].get<int>());
    }
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(VariantTest, AStoredIndexOutsideTheVariantsIsDrawnAgainAndAReceivedOneIsIgnored) {
    store.restoring = true;
    struct Case {
        Json stored;
        int shows;  // -1: any one of the three
    };
    // Only 0 to 2 name a variant. An index above or below that, none at all, and one that is not a
    // number must all lead to a new draw.
    const Case cases[] = {{Json{{"Index", 2}}, 2}, {Json{{"Index", 0}}, 0}, {Json{{"Index", 7}}, -1},
                          {Json{{"Index", -3}}, -1}, {Json::object(), -1}, {Json{{"Index", "B"}}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        store.entries["Variants"] = c.stored;
        const std::string shown = Visit();
        ASSERT_EQ(shown.size(), std::string("Deco A").size());
        const int index = shown.back() - 'A';
        if (c.shows >= 0) {
            EXPECT_EQ(index, c.shows);
        }
        // The new draw is written back, so a bad stored value does not come round again on the
        // next visit.
        EXPECT_EQ(store.entries["Variants"]["Index"].get<int>(), index);
    }

    world.scenes().LoadScene("Room");
    Frames(3);
    auto* choice = world.Find("Variants")->GetComponent<RandomActiveChild>();
    engine::LogCapture log;
    // With three variants the last index is 2, so 3 is the first one too high and -1 the first too
    // low. Each logs an error and leaves the variant shown as it was.
    choice->RpcInit(3);
    choice->RpcInit(-1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no variant"), 2);
    EXPECT_EQ(choice->index, store.entries["Variants"]["Index"].get<int>());
    int shown = 0;
    for (const char* n : {"A", "B", "C"}) shown += world.Find(n) != nullptr;
    EXPECT_EQ(shown, 1);
}

TEST_F(LifetimeTest, RandomSpritePicksFromItsListAndAnEmptyListPicksNothing) {
    for (const char* name : {"start", "leaf1", "leaf2", "stone"}) {
        engine::Look l;
        l.name = name;
        world.Singleton<engine::LookLibrary>().Add(l);
    }
    auto* pick = Make("leaf", [](GameObject& g) {
        g.AddComponent<engine::LookRenderer>("start");
        auto* s = g.AddComponent<RandomSprite>();
        s->spriteList = {"leaf1", "leaf2"};
        s->isScaleIn = true;
    })->GetComponent<RandomSprite>();
    // No frame has run yet: both the pick and the small starting scale are in place once the
    // object wakes.
    const std::string look = pick->sr->lookName();
    EXPECT_TRUE(look == "leaf1" || look == "leaf2") << look;
    EXPECT_FLOAT_EQ(pick->transform().localScale().x, 0.3f);
    // The growth from 0.3 to full size is over within four frames.
    Frames(4);
    EXPECT_FLOAT_EQ(pick->transform().localScale().x, 1);

    auto* none = Make("stone", [](GameObject& g) {
        g.AddComponent<engine::LookRenderer>("stone");
        g.AddComponent<RandomSprite>();
    })->GetComponent<RandomSprite>();
    // With nothing to pick from, the renderer keeps the look it was made with.
    EXPECT_EQ(none->sr->lookName(), "stone");
}

}  // namespace
}  // namespace game
