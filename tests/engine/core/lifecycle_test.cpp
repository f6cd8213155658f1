/*
 * Recording components write each hook they receive into a shared list, and the tests compare that
 * list with the exact order expected from the world. Adding a component to an active object awakes
 * and enables it at once, while Start waits for the next frame and destruction for the end of the
 * current one. The fixture points a global at its list, so that components declared inside test
 * bodies can write to it too. Take empties the list, so an expectation covers just what happened
 * since the previous Take. Further tests use the same worlds for templates, copies, component
 * lookup and the lifetime of Ref handles.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

// Null outside a LifecycleTest. Recorder checks for that, so its hooks may run without a list.
std::vector<std::string>* g_log = nullptr;

struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string i = "r") : id(std::move(i)) {}
    void Note(const char* what) {
        if (g_log) g_log->push_back(id + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class LifecycleTest : public testing_support::WorldTest {
protected:
    LifecycleTest() { g_log = &log; }
    // This body runs before the base class destroys the world, and the list is gone by then as
    // well. Clearing the pointer keeps a hook that runs during the teardown from writing to a dead
    // vector.
    ~LifecycleTest() override { g_log = nullptr; }
    // The exchange leaves an empty list behind, ready for the next stretch.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeEnableStartUpdateInOrder) {
    GameObject* go = world.CreateGameObject("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (V{"r.Awake", "r.OnEnable"}));
    world.Step(0.001);  // shorter than a fixed step: no FixedUpdate this frame
    EXPECT_EQ(Take(), (V{"r.Start", "r.Update", "r.LateUpdate"}));
}

// The world calls each class only for the frame hooks it has; a hook that
// comes from a base class, or a component made without AddComponent, still
// runs, in the order of attaching, and a destroyed one is called no more.
TEST_F(LifecycleTest, FrameHooksRunForTheClassesThatHaveThemInAttachOrder) {
    struct OnlyLate : Component {
        void LateUpdate() override { g_log->push_back("late.LateUpdate"); }
    };
    struct Plain : Component {};
    // It overrides nothing itself, so its hooks are found only if inherited ones count.
    struct Derived : Recorder {
        using Recorder::Recorder;
    };
    GameObject* go = world.CreateGameObject("a");
    go->AddComponent<OnlyLate>();
    go->AddComponent<Plain>();
    auto* derived = go->AddComponent<Derived>("derived");
    go->AttachComponent(std::make_unique<Recorder>("attached"), nullptr);
    go->AddComponent<Recorder>("last");
    // A first short frame gets the Start calls out of the way, so that the list below holds frame
    // hooks alone.
    world.Step(0.001);
    Take();
    // The pending component still gets its whole last frame. That frame runs phase by phase, with
    // every FixedUpdate before the first Update, and in attach order within a phase.
    world.Destroy(derived);
    world.Step(0.02);
    EXPECT_EQ(Take(), (V{"derived.FixedUpdate", "attached.FixedUpdate", "last.FixedUpdate", "derived.Update",
                         "attached.Update", "last.Update", "late.LateUpdate", "derived.LateUpdate",
                         "attached.LateUpdate", "last.LateUpdate", "derived.OnDisable", "derived.OnDestroy"}));
    world.Step(0.02);
    EXPECT_EQ(Take(), (V{"attached.FixedUpdate", "last.FixedUpdate", "attached.Update", "last.Update",
                         "late.LateUpdate", "attached.LateUpdate", "last.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            // Without the flag a further Recorder would be added in each frame.
            if (done) return;
            done = true;
            gameObject().AddComponent<Recorder>("late");
        }
    };
    world.CreateGameObject("a")->AddComponent<Spawner>();
    world.Step(0.001);
    // Awake and OnEnable come during the Update that adds the component, but it has no Update or
    // LateUpdate in that frame.
    EXPECT_EQ(Take(), (V{"late.Awake", "late.OnEnable"}));
    world.Step(0.001);
    EXPECT_EQ(Take(), (V{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* go = world.CreateGameObject("a");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    world.Step(0.001);
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (V{"r.Awake", "r.OnEnable"}));
    go->SetActive(false);
    go->SetActive(true);
    // Awake is not repeated on a second activation; the enable and disable pair is.
    EXPECT_EQ(Take(), (V{"r.OnDisable", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndHandlesReadAbsent) {
    GameObject* go = world.CreateGameObject("a");
    GameObject* child = world.CreateGameObject("b", go);
    child->AddComponent<Recorder>("child");
    Ref<GameObject> h(go);
    Ref<Recorder> hc(child->GetComponent<Recorder>());
    Take();

    struct Killer : Component {
        Ref<GameObject> target;
        void Update() override {
            // The Ref reads as empty once its target has died, so the second frame does not
            // destroy it again.
            if (target) world().Destroy(target.get());
        }
    };
    auto* k = world.CreateGameObject("k")->AddComponent<Killer>();
    k->target = MakeRef(go);
    world.Step(0.001);
    // The child still updated in the frame of the Destroy, then died at its end.
    EXPECT_EQ(Take(), (V{"child.Start", "child.Update", "child.LateUpdate", "child.OnDisable", "child.OnDestroy"}));
    EXPECT_FALSE(h);
    EXPECT_FALSE(hc);
    // Destroying the parent took the child along, though it was never named in a Destroy.
    EXPECT_EQ(world.Find("b"), nullptr);
    world.Step(0.001);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyingAComponentOnlyRemovesIt) {
    GameObject* go = world.CreateGameObject("a");
    auto* r = go->AddComponent<Recorder>();
    world.Destroy(r);
    world.Destroy(r);  // twice is harmless
    EXPECT_NE(go->GetComponent<Recorder>(), nullptr);  // until the frame ends
    world.Step(0.001);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Take().back(), "r.OnDestroy");
}

TEST_F(LifecycleTest, ActiveInHierarchyFollowsParents) {
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b", a);
    GameObject* c = world.CreateGameObject("c", b);
    c->AddComponent<Recorder>("c");
    c->SetActive(false);
    a->SetActive(false);
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_TRUE(b->activeSelf());
    // Drops the hooks of the set-up, among them the OnDisable from switching c off.
    Take();
    a->SetActive(true);
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_FALSE(c->activeInHierarchy());  // its own flag still holds it off
    // c was inactive before and after, so a change among its parents gives it no hook.
    EXPECT_TRUE(Take().empty());
    c->SetActive(true);
    EXPECT_EQ(Take(), (V{"c.OnEnable"}));
    // Re-parenting under an inactive node disables; out again enables.
    GameObject* off = world.CreateGameObject("off");
    off->SetActive(false);
    c->transform().SetParent(&off->transform());
    EXPECT_EQ(Take(), (V{"c.OnDisable"}));
    c->transform().SetParent(nullptr);
    EXPECT_EQ(Take(), (V{"c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesButKeepsStart) {
    auto* r = world.CreateGameObject("a")->AddComponent<Recorder>();
    r->SetEnabled(false);
    Take();
    world.Step(0.001);
    // Start has not been used up by the idle frame. It stays due and comes in the first frame
    // after enabling.
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    world.Step(0.001);
    EXPECT_EQ(Take(), (V{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, TemplateAwakesAfterWholeRecipeIsBuilt) {
    struct NeedsSibling : Component {
        bool sawRecorder = false;
        // The recipe adds this component before the child with the Recorder, so it finds one only
        // if Awake waits until the whole recipe has run.
        void Awake() override { sawRecorder = GetComponentInChildren<Recorder>() != nullptr; }
    };
    world.templates().Register("Prefabs/Thing", [](GameObject& go) {
        go.AddComponent<NeedsSibling>();
        GameObject* child = go.world().CreateGameObject("part", &go);
        child->AddComponent<Recorder>("part");
    });
    const Template* t = Resources::Load("Thing");
    ASSERT_NE(t, nullptr);
    // The short name and the full path lead to the same template object.
    EXPECT_EQ(t, Resources::Load("Prefabs/Thing"));
    GameObject* go = world.Instantiate(*t, Vector3{2, 3, 0}, Quaternion::identity());
    EXPECT_TRUE(go->GetComponent<NeedsSibling>()->sawRecorder);
    EXPECT_EQ(go->transform().position(), (Vector3{2, 3, 0}));
    EXPECT_EQ(go->sourceTemplate(), t);
    // NeedsSibling writes nothing to the list, so the part's hooks stand alone.
    EXPECT_EQ(Take(), (V{"part.Awake", "part.OnEnable"}));

    // A copy of a template-made object is rebuilt from the template.
    go->SetName("renamed");
    // The name comes from the instance and "part" from running the recipe again.
    GameObject* copy = world.Instantiate(*go);
    EXPECT_EQ(copy->name(), "renamed");
    EXPECT_NE(copy->transform().Find("part"), nullptr);
}

TEST_F(LifecycleTest, CopyOfPlainObjectCopiesComponentsAndChildren) {
    struct Health : Component {
        int hp = 10;
    };
    GameObject* go = world.CreateGameObject("orig");
    go->AddComponent<Health>()->hp = 42;
    world.CreateGameObject("kid", go)->AddComponent<Health>()->hp = 7;
    // Being switched off is part of the state that the copy must take over.
    go->SetActive(false);
    GameObject* copy = world.Instantiate(*go);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->GetComponent<Health>()->hp, 42);
    // Equal values must come from a component of the copy's own, not from a shared one.
    EXPECT_NE(copy->GetComponent<Health>(), go->GetComponent<Health>());
    ASSERT_NE(copy->transform().Find("kid"), nullptr);
    EXPECT_EQ(copy->transform().Find("kid")->gameObject().GetComponent<Health>()->hp, 7);
}

TEST_F(LifecycleTest, MissingTemplateIsLoggedAndYieldsNothing) {
    LogCapture cap;
    EXPECT_EQ(Resources::Load("NoSuchThing"), nullptr);
    EXPECT_EQ(cap.Count(LogLevel::Error, "NoSuchThing"), 1);
}

TEST_F(LifecycleTest, GetComponentFindsInterfacesInParents) {
    // This interface does not derive from Component, so the lookup must go by what an attached
    // object implements.
    struct IDamageableLike {
        virtual ~IDamageableLike() = default;
        virtual int Hits() = 0;
    };
    struct Body : Component, IDamageableLike {
        int Hits() override { return 3; }
    };
    GameObject* root = world.CreateGameObject("root");
    root->AddComponent<Body>();
    GameObject* collider = world.CreateGameObject("collider", world.CreateGameObject("mid", root));
    // The search passes the collider itself and "mid", which have no match, before it reaches the
    // root.
    IDamageableLike* d = collider->GetComponentInParent<IDamageableLike>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Hits(), 3);
    Ref<IDamageableLike> ref(d);
    world.Destroy(root);
    world.Step(0.001);
    // A Ref of an interface type also notices the death of the component behind it.
    EXPECT_FALSE(ref);
}

// A raw pointer never turns into a Ref by itself; a Ref of a derived type is one of its base.
static_assert(std::is_constructible_v<Ref<GameObject>, GameObject*>);
// Convertible is stricter than constructible: the constructor exists but is explicit, so code has
// to write Ref<T>(p) or MakeRef(p).
static_assert(!std::is_convertible_v<GameObject*, Ref<GameObject>>);
static_assert(std::is_convertible_v<Ref<Recorder>, Ref<Component>>);
static_assert(!std::is_convertible_v<Ref<Component>, Ref<Recorder>>);

TEST_F(LifecycleTest, ARefMadeFromADestroyPendingObjectHoldsUntilItReallyDies) {
    GameObject* go = world.CreateGameObject("doomed");
    Recorder* r = go->AddComponent<Recorder>();
    world.Destroy(go);
    // The object is marked for destruction but lives until the frame ends, so a handle made now
    // must still work and then go empty with it.
    Ref<GameObject> late(go);
    Ref<Component> asBase = MakeRef(r);
    EXPECT_EQ(late.get(), go);
    EXPECT_EQ(asBase.get(), r);
    world.Step(0.001);
    EXPECT_FALSE(late);
    EXPECT_FALSE(asBase);
    // A null pointer is accepted and gives an empty Ref.
    EXPECT_FALSE(Ref<GameObject>(static_cast<GameObject*>(nullptr)));
}

#ifndef NDEBUG
using RefDeathTest = LifecycleTest;
// After the Step go dangles, and making a Ref from it has to abort with a message containing
// "freed object". EXPECT_DEATH runs the statement in a child process, so the test run itself goes
// on. The check belongs to debug builds, hence the NDEBUG guard around the test. GoogleTest runs
// suites whose names end in DeathTest first.
TEST_F(RefDeathTest, ARefMadeFromAFreedObjectStopsADebugBuild) {
    GameObject* go = world.CreateGameObject("gone");
    world.Destroy(go);
    world.Step(0.001);
    EXPECT_DEATH({ Ref<GameObject> stale(go); }, "freed object");
}
#endif

TEST_F(LifecycleTest, FailingHookIsLoggedAndOthersStillRun) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // The failing component is created first, so its exception comes before the Recorder's Update
    // and could have cut the frame short.
    world.CreateGameObject("t")->AddComponent<Thrower>();
    world.CreateGameObject("a")->AddComponent<Recorder>();
    LogCapture cap;
    Take();
    world.Step(0.001);
    EXPECT_EQ(cap.Count(LogLevel::Error, "boom"), 1);
    EXPECT_EQ(Take(), (V{"r.Start", "r.Update", "r.LateUpdate"}));
}

}  // namespace
