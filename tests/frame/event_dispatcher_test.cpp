/*
 * Checks how events raised on a dispatcher reach the listeners subscribed to them, and how a
 * subscription ends. Listeners append their names to one shared log, and the tests compare that
 * log with the exact calls and order they expect. A listener leaves either through RemoveListener
 * or when the Subscription handle holding it goes away, and the later tests cover how the two mix.
 * Instance() answers for the world currently in scope, so the last tests build worlds of their own
 * instead of using the fixture.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "support/TestSupport.h"

namespace game {
namespace {

// LoudPing derives from Ping so that a listener for the base type can be shown not to hear the
// derived event.
struct Ping : Event {};
struct LoudPing : Ping {};
struct Pong : Event {};

// Shared by all tests in the file. The fixture empties it, but a plain TEST that reads it has to
// clear it first.
std::vector<std::string> heard;

struct Listener {
    explicit Listener(std::string n) : name(std::move(n)) {}
    std::string name;
    // Runs after the name is logged, so a call still shows up in the log when this work throws or
    // raises another event.
    std::function<void()> onPing;  // extra work done while hearing a Ping
    void OnPing(const Ping&) {
        heard.push_back(name);
        if (onPing) onPing();
    }
    void OnLoudPing(LoudPing&) { heard.push_back(name + "!"); }
    void OnPong(const Pong&) { heard.push_back(name + ".pong"); }
};

struct EventDispatcherTest : testing_support::WorldTest {
    EventDispatcherTest() { heard.clear(); }
    // Bound after the WorldTest base is constructed, so that the dispatcher asked for is the one
    // of the test's world.
    EventDispatcher& d = EventDispatcher::Instance();
};

TEST_F(EventDispatcherTest, DeliversToTheExactTypeOnlyInSubscriptionOrder) {
    Listener a{"a"}, b{"b"}, c{"c"};
    // b goes first so that the expected order can't come from names or declaration order. The
    // result of AddListener is ignored here, which leaves the listener subscribed; it is removed
    // automatically only when the result is kept in a Subscription.
    d.AddListener(&b, &Listener::OnPing);
    d.AddListener(&a, &Listener::OnPing);
    d.AddListener(&c, &Listener::OnLoudPing);
    d.Raise(Ping{});
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "a"}));
    heard.clear();
    LoudPing loud;
    d.Raise(static_cast<Event&>(loud));  // routed by run-time type, not by the static one
    EXPECT_EQ(heard, (std::vector<std::string>{"c!"}));
    heard.clear();
    d.Raise(Pong{});  // nobody listens
    EXPECT_TRUE(heard.empty());
}

TEST_F(EventDispatcherTest, AnEqualListenerSubscribesOnceAndOneRemovalEndsIt) {
    Listener a{"a"}, other{"other"};
    // Counts are compared with this starting value, so listeners the world may already have do not
    // matter.
    const size_t before = d.DelegateLookupCount();
    d.AddListener(&a, &Listener::OnPing);
    d.AddListener(&a, &Listener::OnPing);
    d.AddListener(&other, &Listener::OnPing);  // another target is another listener
    d.AddListener(&a, &Listener::OnPong);      // and another method too
    // Four calls, three listeners: target and method together make the identity, and the repeated
    // pair is not stored again.
    EXPECT_EQ(d.DelegateLookupCount(), before + 3);
    d.Raise(Ping{});
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "other"}));

    heard.clear();
    d.RemoveListener(&a, &Listener::OnPing);
    d.RemoveListener(&other, &Listener::OnPing);
    d.RemoveListener(&other, &Listener::OnPing);  // not subscribed any more: nothing
    d.RemoveListener(&a, &Listener::OnPong);
    d.Raise(Ping{});
    d.Raise(Pong{});
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(d.DelegateLookupCount(), before);
}

TEST_F(EventDispatcherTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    Listener a{"a"}, b{"b"}, late{"late"};
    // Changes the list in the middle of a raise. The running raise keeps to the listeners it
    // started with, so b is still called after its removal and late has to wait. A listener must
    // therefore stay alive until the raise that is running has ended, even once removed.
    a.onPing = [&] {
        d.RemoveListener(&b, &Listener::OnPing);
        d.AddListener(&late, &Listener::OnPing);
    };
    d.AddListener(&a, &Listener::OnPing);
    d.AddListener(&b, &Listener::OnPing);
    d.Raise(Ping{});
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));  // b's turn had not come
    heard.clear();
    a.onPing = nullptr;
    d.Raise(Ping{});
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "late"}));
}

TEST_F(EventDispatcherTest, ANestedRaiseIsDeliveredBeforeTheOuterGoesOn) {
    Listener a{"a"}, b{"b"};
    // The nested raise runs to its end inside a's call: a logs itself, both Pong listeners follow,
    // and only then does the outer raise reach b.
    a.onPing = [&] { d.Raise(Pong{}); };
    d.AddListener(&a, &Listener::OnPing);
    d.AddListener(&b, &Listener::OnPing);
    d.AddListener(&a, &Listener::OnPong);
    d.AddListener(&b, &Listener::OnPong);
    d.Raise(Ping{});
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "a.pong", "b.pong", "b"}));
}

TEST_F(EventDispatcherTest, AFailingListenerIsLoggedAndTheRestStillHear) {
    Listener bad{"bad"}, good{"good"};
    bad.onPing = [] { throw std::runtime_error("listener broke"); };
    // The failing listener is subscribed first; in the other order the good one would be heard
    // even if the exception ended the raise.
    d.AddListener(&bad, &Listener::OnPing);
    d.AddListener(&good, &Listener::OnPing);
    engine::LogCapture log;
    d.Raise(Ping{});
    EXPECT_EQ(heard, (std::vector<std::string>{"bad", "good"}));
    // The log line names the listener's type, the event's type and the exception's text. The type
    // names are computed, since their spelling depends on the compiler.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[game] Listener failed in " + engine::TypeName(typeid(Listener)) +
                                                     " (listening to " + engine::TypeName(typeid(Ping)) +
                                                     "): listener broke"),
              1);
}

using Heard = std::vector<std::string>;
using Subscription = EventDispatcher::Subscription;

TEST_F(EventDispatcherTest, ASubscriptionRemovesItsListenerWhenItGoes) {
    Listener a{"a"};
    const size_t before = d.DelegateLookupCount();
    {
        Subscription s = d.AddListener(&a, &Listener::OnPing);
        // The moved-from handle must be inactive, or both would try to remove the same listener at
        // the end of the block. The raise inside the block is heard, the one after it is not.
        Subscription moved = std::move(s);  // the listener goes with the handle
        EXPECT_FALSE(s.active());
        EXPECT_TRUE(moved.active());
        d.Raise(Ping{});
    }
    d.Raise(Ping{});
    EXPECT_EQ(heard, Heard{"a"});
    EXPECT_EQ(d.DelegateLookupCount(), before);
}

// Keeps the handle as a member, so the component's destruction also ends its subscription. Without
// it the dispatcher would go on calling a component that no longer exists.
struct Hearer : engine::Component {
    Subscription onPing;
    void Awake() override { onPing = EventDispatcher::Instance().AddListener(this, &Hearer::OnPing); }
    void OnPing(const Ping&) { heard.push_back("hearer"); }
};

TEST_F(EventDispatcherTest, AComponentsSubscriptionGoesWithTheComponent) {
    const size_t before = d.DelegateLookupCount();
    engine::GameObject* go = world.CreateGameObject("hearer");
    go->AddComponent<Hearer>();
    d.Raise(Ping{});
    world.Destroy(go);
    // Two of the three raises are heard: the one before Destroy and this one. The frame then
    // destroys the component, and the third finds no listener.
    d.Raise(Ping{});  // destroy-pending: still there until the frame ends
    Frames(1);
    d.Raise(Ping{});
    EXPECT_EQ(heard, (Heard{"hearer", "hearer"}));
    EXPECT_EQ(d.DelegateLookupCount(), before);
}

TEST_F(EventDispatcherTest, AnEqualListenerHeldTwiceIsCalledOnceAndStaysUntilBothLetGo) {
    Listener a{"a"};
    Subscription first = d.AddListener(&a, &Listener::OnPing);
    Subscription second = d.AddListener(&a, &Listener::OnPing);
    d.Raise(Ping{});
    first.Reset();
    d.Raise(Ping{});
    // The right side is evaluated first, so the new hold exists before the old one is let go and
    // the listener is never without a holder. Three raises are heard; the fourth comes after the
    // last hold is gone.
    second = d.AddListener(&a, &Listener::OnPing);  // subscribing again over its own handle keeps it
    d.Raise(Ping{});
    second.Reset();
    d.Raise(Ping{});
    EXPECT_EQ(heard, (Heard{"a", "a", "a"}));
}

TEST_F(EventDispatcherTest, RemoveListenerEndsItsSubscriptionsWhichThenTouchNothing) {
    Listener a{"a"};
    Subscription old = d.AddListener(&a, &Listener::OnPing);
    d.RemoveListener(&a, &Listener::OnPing);
    EXPECT_FALSE(old.active());
    d.AddListener(&a, &Listener::OnPing);  // dropped: subscribed until removed by hand
    // The old handle belongs to a subscription that was already removed. Although an equal
    // listener is subscribed again by now, resetting the handle must not take that one away.
    old.Reset();
    d.Raise(Ping{});
    EXPECT_EQ(heard, Heard{"a"});
    d.RemoveListener(&a, &Listener::OnPing);
}

TEST(EventDispatcherWorlds, ASubscriptionOutlivingItsWorldIsHarmless) {
    Listener a{"a"};
    // Declared outside the block so that it outlives the world and its dispatcher. Both active()
    // and Reset() must then notice that the dispatcher is gone and not reach into it.
    Subscription s;
    {
        engine::World w(1);
        engine::WorldScope scope(w);
        s = EventDispatcher::Instance().AddListener(&a, &Listener::OnPing);
        EXPECT_TRUE(s.active());
    }
    EXPECT_FALSE(s.active());
    s.Reset();
}

TEST(EventDispatcherWorlds, EachWorldHasItsOwnDispatcher) {
    heard.clear();
    engine::World host(1, "host"), guest(2, "guest");
    Listener a{"a"};
    {
        engine::WorldScope s(host);
        EventDispatcher::Instance().AddListener(&a, &Listener::OnPing);
    }
    {
        engine::WorldScope s(guest);
        EventDispatcher::Instance().Raise(Ping{});
    }
    EXPECT_TRUE(heard.empty());
    // Raising in the host shows that the listener was subscribed all along, so the silence before
    // came from the guest having a separate list.
    engine::WorldScope s(host);
    EventDispatcher::Instance().Raise(Ping{});
    EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
}

}  // namespace
}  // namespace game
