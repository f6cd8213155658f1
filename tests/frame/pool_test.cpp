// The object pool: objects made in advance, handed out by activation, grown
// to its limit and then recycled, and what a scene load does to each pool.

#include <gtest/gtest.h>


#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkIdentity.h"
#include "frame/FrameFakes.h"
#include "frame/pool/PoolManager.h"
#include "support/TestSupport.h"

namespace game {
namespace {

using engine::GameObject;

// Counts activations, which lets a test tell an object that was switched off and on again from one
// handed out while still active.
struct Mark : engine::Component {
    int enables = 0;
    void OnEnable() override { ++enables; }
};
// Tells copies of Other/Spark from copies of FX/Spark, whose pools would bear the same name.
struct OtherMark : engine::Component {};

class PoolTest : public testing_support::WorldTest {
protected:
    PoolTest() {
        world.templates().Register("FX/Spark", [](GameObject& go) { go.AddComponent<Mark>(); });
        world.templates().Register("Other/Spark", [](GameObject& go) { go.AddComponent<OtherMark>(); });
        world.templates().Register("Coin", [](GameObject& go) { go.AddComponent<Mark>(); });
        world.scenes().Register("Room", [](engine::World&, const engine::Scene&) {});
    }
    // Makes the pool manager with the given lists; with no argument it starts without registered
    // pools. The object is kept across loads, because the tests look at its pools after a scene
    // change.
    PoolManager* Registry(PoolRegistration r = {}) {
        GameObject* go = world.CreateGameObject("PoolManager");
        world.DontDestroyOnLoad(go);
        // Inactive while the component is added and its lists are filled, so the manager comes to
        // life with its registrations already in place.
        go->SetActive(false);
        auto* pm = go->AddComponent<PoolManager>();
        pm->prefabPool = r.prefabPool;
        pm->damagePool = r.damagePool;
        pm->fxPool = r.fxPool;
        go->SetActive(true);
        return pm;
    }
    const engine::Template& T(const char* name) { return *world.FindTemplate(name); }
    void LoadScene() {
        world.scenes().LoadScene("Room");
        Frames(1);
    }
    // Counts listed objects that are not active in the hierarchy. A reference whose object has
    // been destroyed tests false and is left out, so the result can be smaller than the list.
    static int Idle(const Pool& p) {
        int n = 0;
        for (const auto& o : p.objList) n += o && !o->activeInHierarchy();
        return n;
    }
};

TEST_F(PoolTest, EachListMakesItsOwnNumberInAdvance) {
    // An entry is the pool's key followed by its template. The place of the list decides the
    // number made: one in the first, two in the second, three in the third.
    PoolManager* pm = Registry({{{"CoinGold", "Coin"}}, {{"Bullet", "Coin"}}, {{"Smoke", "FX/Spark"}}});
    EXPECT_EQ(PoolManager::SharedInstance(), pm);
    struct Case {
        const char* key;
        int made;
    };
    for (Case c : {Case{"CoinGold", 1}, Case{"Bullet", 2}, Case{"Smoke", 3}}) {
        SCOPED_TRACE(c.key);
        Pool* p = pm->FindPool(c.key);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(int(p->objList.size()), c.made);
        EXPECT_EQ(Idle(*p), c.made);
        for (const auto& o : p->objList) {
            EXPECT_EQ(o->name(), c.key);  // objects bear the pool's name
            EXPECT_EQ(o->transform().parent(), &p->transform->transform());
        }
    }
    // A get hands out the oldest idle one, still listed.
    GameObject* coin = pm->GetEntity("CoinGold");
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->activeInHierarchy());
    EXPECT_EQ(pm->FindPool("CoinGold")->objList.front(), coin);
    // Deactivating it returns it: the next get hands out the same object.
    coin->SetActive(false);
    // The pool holds a single object, so getting the same pointer back shows reuse and not growth.
    EXPECT_EQ(pm->GetEntity("CoinGold"), coin);
}

TEST_F(PoolTest, GrowsTo201ThenHandsOutTheOldestStillActive) {
    PoolManager* pm = Registry({{{"Coin", "Coin"}}, {}, {}});
    Pool& p = *pm->FindPool("Coin");
    // Nothing is returned between the gets. The first takes the object made in advance and the
    // other 200 add one each, which gives 201.
    for (int i = 0; i < 201; ++i) ASSERT_NE(pm->GetEntity("Coin"), nullptr);
    ASSERT_EQ(p.objList.size(), 201u);  // made while the pool held 200 or fewer
    GameObject* oldest = p.objList.front().get();
    // Read before the object is recycled, to compare with the count afterwards.
    int enables = oldest->GetComponent<Mark>()->enables;
    EXPECT_EQ(pm->GetEntity("Coin"), oldest);
    EXPECT_EQ(p.objList.size(), 201u);
    // A recycled object moves to the back, so the list stays ordered by when objects were last
    // handed out and the front is the next to be taken.
    EXPECT_EQ(p.objList.back(), oldest);
    EXPECT_EQ(oldest->GetComponent<Mark>()->enables, enables);  // not restarted
    GameObject* next = pm->GetEntity("Coin");  // and the next oldest after it
    EXPECT_EQ(p.objList.back(), next);
    EXPECT_NE(next, oldest);
}

TEST_F(PoolTest, ATemplatePoolKeepsItsFirstSettingsAndSameNamedTemplatesShareIt) {
    PoolManager* pm = Registry();
    // The pool's key is the last part of the template's path, so FX/Spark is filed as Spark. The
    // call asks for four objects and a pool that outlives scene loads.
    GameObject* a = pm->GetEntity(T("FX/Spark"), 4, false);
    Pool* p = pm->FindPool("Spark");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->objList.size(), 4u);
    // Other/Spark also ends in Spark and meets the existing pool. Neither the count of 9 nor the
    // wish for a temporary pool has any effect.
    GameObject* b = pm->GetTempEntity(T("Other/Spark"), 9);
    EXPECT_EQ(pm->FindPool("Spark"), p);
    EXPECT_EQ(p->objList.size(), 4u);
    EXPECT_FALSE(p->IsAutoDestroy());
    // Both are copies of the template that made the pool.
    EXPECT_NE(a->GetComponent<Mark>(), nullptr);
    EXPECT_NE(b->GetComponent<Mark>(), nullptr);
    EXPECT_EQ(b->GetComponent<OtherMark>(), nullptr);
}

TEST_F(PoolTest, ASceneLoadDropsTemporaryPoolsAndDeactivatesTheOthers) {
    PoolManager* pm = Registry({{}, {}, {{"Smoke", "FX/Spark"}}});
    // References are used because they turn false once their object is destroyed; a raw pointer
    // could not be tested after that.
    engine::Ref<GameObject> temp(pm->GetTempEntity(T("Coin"), 1));
    engine::Ref<GameObject> kept(pm->GetEntity(T("Other/Spark"), 2, false));
    engine::Ref<GameObject> smoke(pm->GetEntity("Smoke"));
    LoadScene();
    EXPECT_EQ(pm->FindPool("Coin"), nullptr);
    Frames(1);
    // The pool is already gone from the registry after the load, while its object is checked one
    // frame later, when the destroy has taken effect.
    EXPECT_FALSE(temp);
    ASSERT_TRUE(kept && smoke);
    EXPECT_FALSE(kept->activeSelf());
    EXPECT_FALSE(smoke->activeSelf());
    EXPECT_EQ(pm->FindPool("Spark")->objList.size(), 2u);
    EXPECT_EQ(Idle(*pm->FindPool("Smoke")), 3);

    // Entering the hub rebuilds the registry: only the registered pools, made anew.
    pm->Reset();
    // The Spark pool made on demand is dropped as well; Smoke is the one registered pool.
    EXPECT_EQ(pm->pools().size(), 1u);
    Frames(1);
    EXPECT_FALSE(kept || smoke);
    EXPECT_EQ(Idle(*pm->FindPool("Smoke")), 3);
}

TEST_F(PoolTest, ATakenOutObjectSurvivesLoadsAndIsNotReusedUntilPutBack) {
    PoolManager* pm = Registry({{{"Coin", "Coin"}}, {}, {}});
    Pool& p = *pm->FindPool("Coin");
    engine::Ref<GameObject> out(pm->TakeOutEntity("Coin"));
    ASSERT_TRUE(out);
    // Taking out removes the object from the list, unlike a get, which leaves it listed. The pool
    // had one object, so nothing is left.
    EXPECT_TRUE(p.objList.empty());
    EXPECT_EQ(out->transform().parent(), nullptr);
    LoadScene();
    LoadScene();
    Frames(1);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->activeSelf());  // nothing reset it
    GameObject* other = pm->GetEntity("Coin");
    // With the list empty, the pool has to make a new object, even though the one taken out still
    // exists.
    EXPECT_NE(other, out.get());
    other->SetActive(false);

    pm->PutBackEntity(out.get());
    EXPECT_FALSE(out->activeSelf());
    EXPECT_EQ(p.objList.back(), out.get());
    EXPECT_EQ(out->transform().parent(), &p.transform->transform());
    pm->PutBackEntity(out.get());  // filed once
    // The two are the object made meanwhile and the one put back. The second put back adds no
    // duplicate entry.
    EXPECT_EQ(p.objList.size(), 2u);
}

TEST_F(PoolTest, AnUnknownPutBackIsDestroyedAndAnUnknownKeyGivesNothing) {
    PoolManager* pm = Registry();
    engine::LogCapture log;
    engine::Ref<GameObject> stray(world.CreateGameObject("Stray"));
    pm->PutBackEntity(stray.get());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "缓冲池中没有注册Stray"), 1);
    EXPECT_EQ(pm->GetEntity("Nope"), nullptr);
    EXPECT_EQ(pm->TakeOutEntity("Nope"), nullptr);
    // One error comes from the get and one from the take out; both return null.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "缓冲池中没有注册Nope"), 2);
    Frames(1);
    EXPECT_FALSE(stray);
}

TEST_F(PoolTest, ADestroyedMemberIsDroppedWithOneWarning) {
    PoolManager* pm = Registry({{}, {}, {{"Smoke", "FX/Spark"}}});
    Pool& p = *pm->FindPool("Smoke");
    GameObject* first = p.objList[0].get();
    GameObject* second = p.objList[1].get();
    // The list is now first, second, third, with the first on its way out.
    world.Destroy(first);
    engine::LogCapture log;
    EXPECT_EQ(pm->GetEntity("Smoke"), second);  // the get still returns an idle object
    Frames(1);
    GameObject* third = pm->GetEntity("Smoke");
    // The second object is in use and the destroyed entry has left the list, so the third has
    // moved from index 2 to index 1.
    EXPECT_EQ(third, p.objList[1].get());
    LoadScene();
    // Two gets and a scene load have passed over the loss by now, and it is still reported once.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "缺失物体：Smoke"), 1);
    EXPECT_EQ(p.objList.size(), 2u);
}

TEST_F(PoolTest, AnObjectBelowAnInactiveNodeCountsAsIdle) {
    PoolManager* pm = Registry({{}, {}, {{"Smoke", "FX/Spark"}}});
    GameObject* first = pm->GetEntity("Smoke");
    GameObject* shelf = world.CreateGameObject("Shelf");
    first->transform().SetParent(&shelf->transform());
    shelf->SetActive(false);
    // Its own flag is still on, so a check of activeSelf would call it in use. The parent makes it
    // inactive in the hierarchy, and that is what the pool goes by.
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(pm->GetEntity("Smoke"), first);
}

TEST_F(PoolTest, NetworkedObjectsInUseAreUnSpawnedAtASceneLoadOnTheHostOnly) {
    fakes::Session session;
    world.templates().Register("NetCoin", [](GameObject& go) { go.AddComponent<engine::NetworkIdentity>(); });
    PoolManager* pm = Registry({{{"NetCoin", "NetCoin"}, {"Coin", "Coin"}}, {}, {}});
    pm->GetEntity("NetCoin");
    // In use as well, but without a network identity, so it must not show up among the unspawned.
    pm->GetEntity("Coin");
    LoadScene();
    EXPECT_EQ(session.network->unspawned, (std::vector<std::string>{"NetCoin"}));  // idle ones are not on the network
    session.network->server = false;
    pm->GetEntity("NetCoin");
    LoadScene();
    // The count is still the one from the first load: a peer that is not the server unspawns
    // nothing.
    EXPECT_EQ(session.network->unspawned.size(), 1u);
}

}  // namespace
}  // namespace game
