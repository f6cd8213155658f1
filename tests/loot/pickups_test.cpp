// Coins and cores in a world with players and no session (the host's rules
// run here): the snap delay, the magnets, who wins a tie, the core's reach.

#include <gtest/gtest.h>

#include <vector>

#include "../player/PlayerTestSupport.h"
#include "engine/render/Renderer.h"
#include "loot/BossCore.h"
#include "loot/Coin.h"

namespace game::player_test {
namespace {

// Puts coins and cores near players and checks when a pick-up is pulled, by whom, and when it is
// collected. Pickup builds the object with its renderer and component; Lying also sets isDropEnd
// by hand, so a test can start at the pull without a Drop. Some tests let whole frames run and
// read the outcome, others fill targetList themselves and call FixedUpdate once to see a single
// step of the pull. Players must stand in their places before that step, since it works from their
// distances.
struct PickupTest : PlayerWorld {
    template <class T>
    T* Pickup(engine::Vector3 at) {
        engine::GameObject* go = world.CreateGameObject("Pickup");
        go->transform().SetPosition(at);
        go->AddComponent<engine::LookRenderer>();
        return go->AddComponent<T>();
    }
    // A pick-up lying still where it is, ready to be pulled.
    template <class T>
    T* Lying(engine::Vector3 at) {
        T* t = Pickup<T>(at);
        t->isDropEnd = true;
        return t;
    }
};

TEST_F(PickupTest, ACoinUnderAPlayerWaitsItsFirstSecondACoreGoesAtOnce) {
    PlayerObject* p = Player({0, 0, 0});
    Coin* coin = Pickup<Coin>({0, 0, 0});
    coin->value = 10;
    coin->Drop({0, 0, 0});
    EXPECT_EQ(world.Singleton<CoinList>().coins, (std::vector<IMagnetCoin*>{coin}));
    Frames(54);  // 0.9 s
    EXPECT_TRUE(coin->gameObject().activeSelf()) << "caught, but not collectable yet";
    EXPECT_EQ(coin->targetList.size(), 1u);
    EXPECT_EQ(p->coin, 0);
    // 84 frames by now, or 1.4 s at 60 a second, so the first second is over and the waiting catch
    // can end in a collection.
    Frames(30);
    EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_EQ(p->coin, 10);
    EXPECT_TRUE(world.Singleton<CoinList>().coins.empty()) << "a collected coin leaves the live list";

    Coin* thrown = Pickup<Coin>({0, 0, 0});
    thrown->DropByPlayer({0, 0, 0});
    EXPECT_TRUE(thrown->isDropByPlayer);
    EXPECT_GE(thrown->speed, 0.05f);
    EXPECT_LE(thrown->speed, 0.1f);
    Frames(54);
    EXPECT_TRUE(thrown->gameObject().activeSelf()) << "a player's coin waits its second too";

    BossCore* core = Pickup<BossCore>({0, 0, 0});
    core->Drop({0, 0, 0});
    Frames(4);
    EXPECT_FALSE(core->gameObject().activeSelf()) << "no snap delay for a core";
}

TEST_F(PickupTest, EqualDistancesGoToTheLaterCatcherOfACoinAndTheEarlierEntrantOfACore) {
    struct Case {
        bool leftFirst;
        bool coinToLeft;
        bool coreToLeft;
    };
    // With left first, the coin goes to right, the later catcher, and the core to left, the
    // earlier entrant. The second case swaps the order, so a fixed preference for one side would
    // fail one of the two.
    for (const Case& c : std::vector<Case>{{true, false, true}, {false, true, false}}) {
        PlayerObject* left = Player({-1, 0, 0});
        PlayerObject* right = Player({1, 0, 0});
        left->magnetCoinRange = right->magnetCoinRange = 0;  // only the order below catches
        PlayerObject* first = c.leftFirst ? left : right;
        PlayerObject* second = c.leftFirst ? right : left;

        Coin* coin = Lying<Coin>({0, 5, 0});
        coin->value = 1;
        BossCore* core = Lying<BossCore>({0, -5, 0});
        // Both stand exactly 1 from the coin and more than 10 from the core, which therefore lies
        // out of reach while the coin is pulled.
        left->transform().SetPosition({-1, 5, 0});
        right->transform().SetPosition({1, 5, 0});
        coin->SnapToTarget(*first);
        coin->SnapToTarget(*second);
        coin->SnapToTarget(*first);  // once each
        ASSERT_EQ(coin->targetList.size(), 2u);
        Frames(30);
        ASSERT_FALSE(coin->gameObject().activeSelf());
        EXPECT_EQ(left->coin, c.coinToLeft ? 1 : 0) << "left first: " << c.leftFirst;
        EXPECT_EQ(right->coin, c.coinToLeft ? 0 : 1) << "left first: " << c.leftFirst;

        left->transform().SetPosition({-1, -5, 0});
        right->transform().SetPosition({1, -5, 0});
        core->targetList = {engine::MakeRef(first), engine::MakeRef(second)};
        const engine::Vector3 before = core->transform().position();
        // A single step by hand: the core starts 1 away from both, so a distance to left below 1
        // means it moved left.
        core->FixedUpdate();
        const float toLeft = engine::Vector3::Distance(core->transform().position(), left->transform().position());
        EXPECT_NE(core->transform().position(), before);
        EXPECT_EQ(toLeft < 1, c.coreToLeft) << "left first: " << c.leftFirst;
        world.Destroy(&left->gameObject());
        world.Destroy(&right->gameObject());
        Frames(1);
    }
}

TEST_F(PickupTest, ACoreMovesOnlyForAPlayerNearerThanItsReach) {
    PlayerObject* p = Player({0, 0, 0});
    // The reach is 2.5 and the bound is strict: at exactly 2.5 the core stays, at 2.4 it moves.
    for (float distance : {2.5f, 2.6f, 2.4f}) {
        BossCore* core = Lying<BossCore>({distance, 20, 0});
        p->transform().SetPosition({0, 20, 0});
        core->targetList = {engine::MakeRef(p)};
        const engine::Vector3 before = core->transform().position();
        core->FixedUpdate();
        EXPECT_EQ(core->transform().position() != before, distance < 2.5f) << distance;
        world.Destroy(&core->gameObject());
    }
}

TEST_F(PickupTest, APullerThatIsGoneIsDroppedAndTheCoinStaysPut) {
    PlayerObject* p = Player({0, 0, 0});
    p->magnetCoinRange = 0;
    Coin* coin = Lying<Coin>({1, 0, 0});
    // With a magnet range of 0, this call alone puts the player on the coin's list.
    coin->SnapToTarget(*p);
    world.Destroy(&p->gameObject());
    Frames(2);
    EXPECT_TRUE(coin->targetList.empty());
    EXPECT_EQ(coin->transform().position(), (engine::Vector3{1, 0, 0}));
}

}  // namespace
}  // namespace game::player_test
