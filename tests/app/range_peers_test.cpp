// The weapon range on a host and a guest joined in memory: the guest's
// ponpon, played on a virtual controller, aims at a dummy and holds Attack;
// the host fires for it and the guest sees the shots, the events and its
// ammunition. The guest dodges, takes a floor weapon, raises and spends
// coins, and tries to command the host's alpha.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/RangeScene.h"
#include "damage/Bullet.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/input/InputManager.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIText.h"
#include "frame/GameManager.h"
#include "hud/UIBossHp.h"
#include "hud/UIComboCounter.h"
#include "hud/UIPlayerHUD.h"
#include "net/KTNetworkManager.h"
#include "creatures/BuffCreater.h"
#include "creatures/BuffQTE.h"
#include "engine/core/Template.h"
#include "player/PlayerController.h"
#include "player/PlayerObject.h"
#include "support/RangeSession.h"
#include "support/TwoPeers.h"
#include "ui/UIManager.h"
#include "weapons/RangedWeapon.h"

namespace {

using engine::Vector2;
using engine::Vector3;
namespace Pad = engine::JoystickElement;

class RangePeers : public ::testing::Test {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        // Alpha is made as the host's session starts; the guest joins after.
        testing_support::StartRangeSession(
            peers, {[&](engine::World& w) {
                        if (&w == &peers.guest) pad = &w.Singleton<engine::InputManager>().AddVirtualController();
                    },
                    [&] {
                        hostAlpha = peers.host.FindObjectOfType<app::RangeKeeper>()->Players().front();
                        BeforeTheGuestJoins();
                    }});
        if (HasFatalFailure()) return;
        // Alpha for the host's player, ponpon for the guest's connection.
        ASSERT_TRUE(peers.StepUntil([&] {
            return peers.OnHost([&] {
                auto* keeper = peers.host.FindObjectOfType<app::RangeKeeper>();
                return keeper && keeper->Players().size() == 2;
            });
        }));
        peers.OnHost([&] {
            for (game::PlayerObject* p : peers.host.FindObjectOfType<app::RangeKeeper>()->Players())
                (p->Key() == "player_ponpon" ? hostPonpon : hostAlpha) = p;
        });
        ASSERT_TRUE(hostPonpon && hostAlpha);
        ASSERT_TRUE(peers.StepUntil([&] { return Copy(hostPonpon) && Copy(hostAlpha); }));
        peers.Step(10);
        guestPonpon = Copy(hostPonpon);
        guestAlpha = Copy(hostAlpha);
    }

    // Runs on the host with alpha made and no guest yet.
    virtual void BeforeTheGuestJoins() {}

    template <class T>
    T* Copy(T* hostSide) {
        const uint32_t id = hostSide->template GetComponent<engine::NetworkIdentity>()->netId();
        return peers.OnGuest([&]() -> T* {
            engine::NetworkIdentity* twin = peers.guestClient().FindSpawned(id);
            return twin ? twin->gameObject().template GetComponent<T>() : nullptr;
        });
    }
    game::CreatureObject* HostDummy(const char* name) {
        return peers.OnHost([&]() -> game::CreatureObject* {
            engine::GameObject* go = peers.host.Find(name);
            return go ? go->GetComponent<game::CreatureObject>() : nullptr;
        });
    }
    // The guest's player moves where its owner says: it is placed on both peers.
    void Place(game::PlayerObject* hostSide, Vector3 at) {
        peers.OnHost([&] { hostSide->transform().SetPosition(at); });
        if (game::PlayerObject* copy = Copy(hostSide); copy && peers.OnGuest([&] { return copy->hasAuthority(); }))
            peers.OnGuest([&] { copy->transform().SetPosition(at); });
        peers.Step(3);
    }
    void Stick(Vector2 aim) {
        pad->SetAxis(Pad::RightStickX, aim.x);
        pad->SetAxis(Pad::RightStickY, aim.y);
    }
    void Press(int button, int held = 1) {
        pad->SetButton(button, true);
        peers.Step(held);
        pad->SetButton(button, false);
        peers.Step(4);
    }

    testing_support::TwoPeers peers;
    engine::Controller* pad = nullptr;
    game::PlayerObject* hostAlpha = nullptr;
    game::PlayerObject* hostPonpon = nullptr;
    game::PlayerObject* guestAlpha = nullptr;
    game::PlayerObject* guestPonpon = nullptr;
};

TEST_F(RangePeers, TheGuestsPonponFiresThroughTheHostAndTheGuestSeesEachShot) {
    ASSERT_TRUE(guestPonpon && guestAlpha);
    EXPECT_TRUE(peers.OnGuest([&] { return guestPonpon->hasAuthority(); }));
    EXPECT_FALSE(peers.OnGuest([&] { return guestAlpha->hasAuthority(); }));
    game::CreatureObject* dummy = HostDummy("Dummy A");
    ASSERT_TRUE(dummy);
    const Vector3 dummyAt = peers.OnHost([&] { return dummy->transform().position(); });
    Place(hostPonpon, dummyAt - Vector3{4, 0, 0});
    Place(hostAlpha, dummyAt - Vector3{4, 4, 0});

    auto* hostGun = dynamic_cast<game::RangedWeapon*>(hostPonpon->CurrentWeapon());
    ASSERT_TRUE(hostGun);
    EXPECT_EQ(hostGun->keyName, "weapon_blaster");
    int attacks = 0;
    // The blaster refills as it goes: a shot is a drop of one round (less a frame's refill).
    float lastAmmo = -1;
    std::vector<float> drops;
    guestPonpon->OnAttack.Connect([&] { ++attacks; });
    guestPonpon->OnAmmoChanged.Connect([&](game::Weapon*, float now, float) {
        if (lastAmmo >= 0 && now < lastAmmo) drops.push_back(lastAmmo - now);
        lastAmmo = now;
    });
    // Bound late, it asks for the view as a HUD does: the full magazine first.
    peers.OnGuest([&] { guestPonpon->UpdateUIView(); });
    peers.Step(2);
    const float hpBefore = peers.OnHost([&] { return dummy->CurrentHp(); });

    // The stick points at the dummy; Attack is held.
    Stick({1, 0});
    peers.Step(5);
    EXPECT_GT(peers.OnHost([&] { return hostPonpon->faceDirection.Get().x; }), 0.9f) << "CmdAim reached the host";
    pad->SetButton(Pad::RightShoulder, true);
    // A pooled bullet comes back under its old id: a shot is one not active the frame before.
    std::set<uint32_t> wasActive;
    int checked = 0;
    for (int frame = 0; frame < 70; ++frame) {
        if (frame == 55) pad->SetButton(Pad::RightShoulder, false);  // the last commands still arrive
        std::vector<std::pair<uint32_t, Vector3>> fresh;
        std::set<uint32_t> active;
        peers.OnHost([&] {
            for (game::Bullet* b : peers.host.FindObjectsOfType<game::Bullet>()) {
                const uint32_t id = b->GetComponent<engine::NetworkIdentity>()->netId();
                if (!b->gameObject().activeInHierarchy()) continue;
                active.insert(id);
                if (wasActive.count(id)) continue;
                EXPECT_EQ(b->ID(), hostPonpon->ID()) << "the guest player's shot";
                EXPECT_EQ(b->GetFaction(), game::Faction::Player);
                fresh.emplace_back(id, b->transform().position());
            }
        });
        wasActive = active;
        peers.Step(1);
        for (auto& [id, at] : fresh) {
            bool seen = peers.OnGuest([&] {
                engine::NetworkIdentity* twin = peers.guestClient().FindSpawned(id);
                if (!twin) return false;
                EXPECT_LT((twin->transform().position() - at).magnitude(), hostGun->shotSpeed / 60 * 1.5f);
                return true;
            });
            EXPECT_TRUE(seen) << "bullet " << id;
            ++checked;
        }
    }
    Stick({});
    peers.Step(40);
    EXPECT_GE(checked, 3) << "shots seen on the guest";
    EXPECT_EQ(attacks, checked) << "OnAttack once per shot on the guest";
    EXPECT_EQ(int(drops.size()), checked);
    for (float d : drops) EXPECT_NEAR(d, 1, 0.1f);
    EXPECT_NEAR(lastAmmo, hostGun->bulletRemains, 0.1f) << "a frame behind at most";
    EXPECT_LT(peers.OnHost([&] { return dummy->CurrentHp(); }), hpBefore) << "the host's dummy was hit";
}

TEST_F(RangePeers, TheGuestDodgesTakesAWeaponAndOnlySpendsCoins) {
    ASSERT_TRUE(guestPonpon && guestAlpha);
    peers.Step(320);  // full energy
    const float energy = peers.OnHost([&] { return hostPonpon->currentEnergy; });
    ASSERT_GE(energy, 1);
    Press(Pad::A);
    EXPECT_NEAR(peers.OnHost([&] { return hostPonpon->currentEnergy; }), energy - 1, 0.1f);
    EXPECT_NEAR(peers.OnGuest([&] { return guestPonpon->currentEnergy; }), energy - 1, 0.1f);

    // A tap beside the rifle on the floor: both peers' lists hold it.
    peers.Step(40);
    Place(hostPonpon, {-4, -3.2f, 0});
    Press(Pad::X);
    peers.Step(3);
    auto keys = [](game::PlayerObject* p) {
        std::vector<std::string> out;
        for (const auto& w : p->weaponList) out.push_back(w ? w->keyName : "?");
        return out;
    };
    EXPECT_EQ(keys(hostPonpon), (std::vector<std::string>{"weapon_rifle", "weapon_blaster"}));
    EXPECT_EQ(keys(guestPonpon), keys(hostPonpon));

    // Coins: the host gives 10; the guest's raise is refused and snaps back,
    // its spend lands on the host's total.
    peers.OnHost([&] { hostPonpon->LootCoin(10, false); });
    peers.Step(3);
    EXPECT_EQ(guestPonpon->Coin(), 10);
    {
        engine::LogCapture log;
        peers.OnGuest([&] { guestPonpon->SetCoin(500); });
        peers.Step(3);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "coin change of 490"), 1);
    }
    EXPECT_EQ(hostPonpon->Coin(), 10);
    EXPECT_EQ(guestPonpon->Coin(), 10) << "the guest's copy snapped back";
    peers.OnGuest([&] { guestPonpon->SetCoin(7); });
    peers.OnHost([&] { hostPonpon->LootCoin(5, false); });  // a gain meanwhile is kept
    peers.Step(3);
    EXPECT_EQ(hostPonpon->Coin(), 12);
    EXPECT_EQ(guestPonpon->Coin(), 12);
}

TEST_F(RangePeers, TenThousandRefusedCoinChangesWriteOneLineAndAreCounted) {
    ASSERT_TRUE(guestPonpon);
    engine::LogCapture log;
    for (int burst = 0; burst < 50; ++burst) {  // within the host's budget per frame
        peers.OnGuest([&] {
            for (int i = 0; i < 200; ++i) guestPonpon->SendCommand("CmdSetCoin", 1000 + i);
        });
        peers.Step();
    }
    peers.Step(5);
    EXPECT_EQ(log.Count("coin change of"), 1);
    EXPECT_LE(log.lines().size(), 10u);
    EXPECT_EQ(peers.OnHost([&] { return hostPonpon->Coin(); }), 0);
    ASSERT_TRUE(peers.guestConnection() && peers.guestConnection()->isConnected());
    EXPECT_EQ(peers.guestConnection()->refusals().at("CmdSetCoin changes refused"), 10000);
}

TEST_F(RangePeers, BothPeersShowTheCardAndThePriceTagTheGuestsPlayerHighlights) {
    ASSERT_TRUE(guestPonpon);
    auto shownFor = [&](const char* key) {
        std::vector<std::string> out;
        for (game::IUIPoolPanel* panel : game::GameManager::GetManager<game::UIManager>()->PanelsOf(key))
            if (auto* c = dynamic_cast<engine::Component*>(panel); c && c->isActiveAndEnabled())
                if (auto* target = dynamic_cast<engine::Component*>(panel->Target()))
                    out.push_back(target->gameObject().name());
        return out;
    };
    Place(hostPonpon, {-4, -3.2f, 0});
    peers.Step(3);
    EXPECT_EQ(peers.OnHost([&] { return shownFor("PanelWeaponInfo"); }), std::vector<std::string>{"Floor Rifle"});
    EXPECT_EQ(peers.OnGuest([&] { return shownFor("PanelWeaponInfo"); }), std::vector<std::string>{"Floor Rifle"});
    Place(hostPonpon, {3, 3.2f, 0});
    peers.Step(3);
    EXPECT_EQ(peers.OnGuest([&] { return shownFor("PanelWeaponInfo"); }), std::vector<std::string>{})
        << "walking on closed the card";
    EXPECT_EQ(peers.OnGuest([&] { return shownFor("PanelPrice"); }), std::vector<std::string>{"Pad Coins"});
    EXPECT_EQ(peers.OnHost([&] { return shownFor("PanelPrice"); }), std::vector<std::string>{"Pad Coins"});
}

TEST_F(RangePeers, ACommandOnTheOtherPlayersObjectIsRefused) {
    ASSERT_TRUE(guestAlpha);
    peers.Step(320);  // full energy
    const float energy = peers.OnHost([&] { return hostAlpha->currentEnergy; });
    engine::LogCapture log;
    peers.OnGuest([&] {
        for (int i = 0; i < 20; ++i) guestAlpha->CommandMove({1, 0});
        guestAlpha->CommandMinorSkill();
    });
    peers.Step(20);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "CmdMove on 'player_alpha' refused"), 1);
    EXPECT_FLOAT_EQ(peers.OnHost([&] { return hostAlpha->currentEnergy; }), energy) << "no dodge for the guest";
    EXPECT_FLOAT_EQ(peers.OnHost([&] { return hostAlpha->velocity.Get().magnitude(); }), 0);
}

TEST_F(RangePeers, ARevivalIsHeardOnTheHostOnly) {
    ASSERT_TRUE(guestPonpon);
    int onHost = 0, onGuest = 0;
    hostPonpon->OnRevice.Connect([&] { ++onHost; });
    guestPonpon->OnRevice.Connect([&] { ++onGuest; });
    peers.OnHost([&] {
        game::DamageInfo kill;
        kill.damage = 100;
        for (int i = 0; i < 20 && hostPonpon->IsAlive(); ++i) {
            hostPonpon->OnDamage(kill);
            peers.host.Step(1.0 / 60);  // through the shield and the blinking
        }
    });
    ASSERT_FALSE(peers.OnHost([&] { return hostPonpon->IsAlive(); }));
    peers.Step(5);
    peers.OnHost([&] { hostPonpon->Revive(); });
    peers.Step(5);
    EXPECT_EQ(onHost, 1);
    EXPECT_EQ(onGuest, 0);
    EXPECT_TRUE(guestPonpon->IsAlive());
}

// Both peers count and show the chain; the host alone pays, once, and the
// guest sees the coins as every coin change arrives. The barred dummy's bar
// goes with its death on the guest as well.
TEST_F(RangePeers, AComboChainPaysOnceAndTheGuestSeesTheCoins) {
    ASSERT_TRUE(guestAlpha && guestPonpon);
    auto* hostCombo = peers.OnHost([&] { return peers.host.FindObjectOfType<game::UIComboCounter>(); });
    auto* guestCombo = peers.OnGuest([&] { return peers.guest.FindObjectOfType<game::UIComboCounter>(); });
    ASSERT_TRUE(hostCombo && guestCombo);
    const int alpha = hostAlpha->Coin(), ponpon = hostPonpon->Coin();
    ASSERT_EQ(guestPonpon->Coin(), ponpon);
    auto guestBar = peers.OnGuest([&] { return engine::MakeRef(peers.guest.FindObjectOfType<game::UIBossHp>()); });
    ASSERT_TRUE(guestBar) << "the barred dummy's bar shows on the guest too";
    peers.OnHost([&] {
        game::DamageInfo hit;
        hit.damage = 100;
        hit.faction = game::Faction::Player;
        for (const char* name : {"Dummy A", "Dummy B", "Dummy C"}) HostDummy(name)->OnDamage(hit);
    });
    peers.Step(5);
    EXPECT_FALSE(guestBar) << "and goes with the dummy's death there";
    EXPECT_EQ(hostCombo->count, 3);
    EXPECT_EQ(guestCombo->count, 3);
    EXPECT_TRUE(guestCombo->comboUI->activeSelf());
    peers.Step(250);
    EXPECT_EQ(hostAlpha->Coin(), alpha + 2);
    EXPECT_EQ(hostPonpon->Coin(), ponpon + 2);
    EXPECT_EQ(guestPonpon->Coin(), ponpon + 2);
    EXPECT_EQ(guestAlpha->Coin(), alpha + 2);
    EXPECT_EQ(guestCombo->coinCount->text(), "+4");
    EXPECT_TRUE(guestCombo->addCoinUI->activeSelf());
}

// The guest asks for its whole view again: it comes in the order health,
// shield, coins, hearts mode, weapons, avatar, item.
TEST_F(RangePeers, TheGuestsViewIsResentInItsOrder) {
    ASSERT_TRUE(guestPonpon);
    std::vector<std::string> heard;
    game::PlayerObject* g = guestPonpon;
    g->OnHPChanged.Connect([&](float, float) { heard.push_back("hp"); });
    g->OnShieldChanged.Connect([&](float, float) { heard.push_back("shield"); });
    g->OnCoinChanged.Connect([&](int) { heard.push_back("coin"); });
    g->OnHpUIModeChanged.Connect([&](game::HpUIMode) { heard.push_back("hearts"); });
    g->OnWeaponChanged.Connect([&](const std::vector<game::Weapon*>&) { heard.push_back("weapons"); });
    g->OnAvatarChanged.Connect([&](const std::string&) { heard.push_back("avatar"); });
    g->OnSetupSkill.Connect([&](game::ISkillItem*) { heard.push_back("item"); });
    peers.OnGuest([&] { g->UpdateUIView(); });
    peers.Step(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"hp", "shield", "coin", "hearts", "weapons", "avatar", "item"}));
}

// Alpha and its item were made before the guest joined, ponpon after: on the
// guest both carry their item, under them and unseen, as on the host.
TEST_F(RangePeers, ALateJoinerCarriesEachPlayersItemHidden) {
    ASSERT_TRUE(guestAlpha && guestPonpon);
    const uint32_t alphaItem = peers.OnHost(
        [&] { return hostAlpha->currentSkillComponent->GetComponent<engine::NetworkIdentity>()->netId(); });
    const uint32_t ponponId = hostPonpon->GetComponent<engine::NetworkIdentity>()->netId();
    ASSERT_LT(alphaItem, ponponId) << "alpha's item predates the guest's player";
    for (game::PlayerObject* p : {guestAlpha, guestPonpon}) {
        SCOPED_TRACE(p->Key());
        peers.OnGuest([&] {
            ASSERT_TRUE(p->currentSkill && p->currentSkillComponent);
            engine::GameObject& item = p->currentSkillComponent->gameObject();
            EXPECT_EQ(item.transform().parent(), &p->transform());
            EXPECT_NEAR((item.transform().position() - p->transform().position()).magnitude(), 0, 1e-4f);
            std::vector<engine::Renderer*> shown;
            item.GetComponentsInChildren<engine::Renderer>(shown, true);
            EXPECT_FALSE(shown.empty());
            for (engine::Renderer* r : shown) EXPECT_FALSE(r->enabled()) << r->gameObject().name();
        });
    }
}

// The guest shows one HUD, its own ponpon's, which follows the host's
// broadcasts for ponpon: health, coins and energy as the host changes them.
TEST_F(RangePeers, TheGuestsHudFollowsTheHostsEventsForItsPlayer) {
    auto huds = [&] {
        return peers.OnGuest([&] { return peers.guest.FindObjectsOfType<game::UIPlayerHUD>(); });
    };
    ASSERT_EQ(huds().size(), 1u);
    game::UIPlayerHUD* hud = huds().front();
    EXPECT_EQ(hud->player.get(), guestPonpon);
    EXPECT_TRUE(hud->hadInit) << "the full picture arrived";
    peers.OnHost([&] {
        hostPonpon->SetCurrentHp(1);
        hostPonpon->SetCoin(240);
        hostPonpon->energyMax = 4;
    });
    peers.Step(90);  // the coins count up for 1.2 s
    EXPECT_EQ(hud->hpText->text(), "1");
    EXPECT_TRUE(hud->hpAlarm->activeSelf());
    EXPECT_EQ(hud->moneyText->text(), "240");
    EXPECT_EQ(hud->energyItems.size(), 4u);
    // The host's own HUD is alpha's.
    peers.OnHost([&] {
        auto host = peers.host.FindObjectsOfType<game::UIPlayerHUD>();
        ASSERT_EQ(host.size(), 1u);
        EXPECT_EQ(host.front()->player.get(), hostAlpha);
    });
}

// Copies of the other peer's players have no input here and send nothing;
// players standing on the floor are left where they stand.
TEST_F(RangePeers, AnIdleSessionSendsNoRefusedCommandsAndMovesNobody) {
    const Vector3 alphaAt = peers.OnHost([&] { return hostAlpha->transform().position(); });
    const Vector3 ponponAt = peers.OnHost([&] { return hostPonpon->transform().position(); });
    engine::LogCapture log;
    peers.Step(60);
    EXPECT_EQ(log.Count("refused"), 0);
    EXPECT_NEAR((peers.OnHost([&] { return hostAlpha->transform().position(); }) - alphaAt).magnitude(), 0, 0.05f);
    EXPECT_NEAR((peers.OnHost([&] { return hostPonpon->transform().position(); }) - ponponAt).magnitude(), 0, 0.05f);
}

// Alpha took the rifle (raised to two stars) before the guest joined, so it
// holds two weapons; ponpon was made after. On the guest each player holds
// its weapons in the host's slots, on the same attach points, off the floor,
// the current one shown and the other hidden; a switch afterwards follows.
class RangePeersArmedEarly : public RangePeers {
protected:
    void BeforeTheGuestJoins() override {
        for (game::Weapon* w : peers.host.FindObjectsOfType<game::Weapon>())
            if (w->keyName == "weapon_rifle" && !w->IsTake) rifle = w;
        ASSERT_TRUE(rifle);
        rifle->SetInitalStarRate(2);
        ASSERT_TRUE(hostAlpha->GetLoot(&rifle->gameObject()));
    }
    // The guest's copy of each held weapon matches the host's weapon.
    void ExpectHeldAlike(game::PlayerObject* hostSide) {
        SCOPED_TRACE(hostSide->Key());
        game::PlayerObject* guestSide = Copy(hostSide);
        ASSERT_TRUE(guestSide);
        std::vector<game::Weapon*> want;
        for (const auto& w : hostSide->weaponList) want.push_back(Copy(w.get()));
        ASSERT_EQ(guestSide->weaponList.size(), want.size());
        for (size_t slot = 0; slot < want.size(); ++slot) {
            game::Weapon* hostWeapon = hostSide->weaponList[slot].get();
            game::Weapon* copy = guestSide->weaponList[slot].get();
            SCOPED_TRACE(hostWeapon->keyName);
            ASSERT_TRUE(copy);
            EXPECT_EQ(copy, want[slot]);
            EXPECT_EQ(copy->IsShown(), slot == 0);
            EXPECT_EQ(hostWeapon->IsShown(), slot == 0);
            ASSERT_TRUE(copy->transform().parent());
            EXPECT_EQ(copy->transform().parent()->gameObject().name(),
                      hostWeapon->transform().parent()->gameObject().name());
            EXPECT_NEAR(copy->transform().localPosition().magnitude(), 0, 1e-4f);
            ASSERT_TRUE(copy->LootComponent());
            EXPECT_FALSE(copy->LootComponent()->enabled());
            EXPECT_EQ(copy->StarRate(), hostWeapon->StarRate());
        }
    }
    game::Weapon* rifle = nullptr;
};

TEST_F(RangePeersArmedEarly, ALateJoinerHoldsEachPlayersWeaponsInTheirSlots) {
    ASSERT_TRUE(guestAlpha && guestPonpon);
    auto keys = [](game::PlayerObject* p) {
        std::vector<std::string> out;
        for (const auto& w : p->weaponList) out.push_back(w ? w->keyName : "?");
        return out;
    };
    EXPECT_EQ(keys(hostAlpha), (std::vector<std::string>{"weapon_rifle", "weapon_pistol"}));
    // The rifle's copy starts before alpha's, the pistol's after: both orders are met.
    auto netId = [](engine::Component* c) { return c->GetComponent<engine::NetworkIdentity>()->netId(); };
    ASSERT_LT(netId(rifle), netId(hostAlpha));
    ASSERT_LT(netId(hostAlpha), netId(hostAlpha->weaponList[1].get()));
    EXPECT_EQ(keys(guestAlpha), keys(hostAlpha));
    EXPECT_EQ(keys(guestPonpon), (std::vector<std::string>{"weapon_blaster"}));
    EXPECT_EQ(Copy(rifle)->StarRate(), 2);
    ExpectHeldAlike(hostAlpha);
    ExpectHeldAlike(hostPonpon);

    peers.OnHost([&] { hostAlpha->Switch(); });
    peers.Step(3);
    EXPECT_EQ(keys(hostAlpha), (std::vector<std::string>{"weapon_pistol", "weapon_rifle"}));
    EXPECT_EQ(keys(guestAlpha), keys(hostAlpha));
    ExpectHeldAlike(hostAlpha);
}

TEST_F(RangePeers, EachPlayersAmmunitionAndChargeReachTheGuestAsTheyChangeAndNoMore) {
    ASSERT_TRUE(guestPonpon && guestAlpha);
    // What the guest last heard of each player, and how many reports it heard.
    struct Heard {
        float ammo = -1, timer = -1;
        int reports = 0;
    };
    std::map<game::PlayerObject*, Heard> heard;
    for (game::PlayerObject* p : {guestAlpha, guestPonpon}) {
        Heard& h = heard[p];
        p->OnAmmoChanged.Connect([&h](game::Weapon*, float now, float) {
            ++h.reports;
            h.ammo = now;
        });
        p->OnSkillUpdate.Connect([&h](float timer, float, int, float) {
            ++h.reports;
            h.timer = timer;
        });
    }
    auto expectHeardAsTheHostHasIt = [&](game::PlayerObject* host, game::PlayerObject* guest) {
        peers.OnHost([&] {
            auto* gun = dynamic_cast<game::RangedWeapon*>(host->CurrentWeapon());
            ASSERT_TRUE(gun && host->currentSkill) << host->Key();
            EXPECT_EQ(heard[guest].ammo, gun->bulletRemains) << host->Key();
            EXPECT_EQ(heard[guest].timer, host->currentSkill->Timer()) << host->Key();
        });
    };
    // Both items charged: their reports stand still.
    auto charge = [&](game::PlayerObject* p, float less) {
        peers.OnHost([&] { p->currentSkill->SetTimer(p->currentSkill->Cd() * p->currentSkill->CountMax() - less); });
    };
    charge(hostAlpha, 0);
    charge(hostPonpon, 0);
    // The guest's HUD binds to its ponpon: it hears the states as they stand.
    peers.OnGuest([&] { guestPonpon->UpdateUIView(); });
    // Idle for 3 s: once a frame would be 360 reports of each player; the
    // HUDs' own refresh asks for them again about once a second.
    auto expectFewReports = [&] {
        for (auto& [p, h] : heard) {
            EXPECT_LT(h.reports, 20) << p->Key();
            h.reports = 0;
        }
    };
    peers.Step(180);
    expectHeardAsTheHostHasIt(hostPonpon, guestPonpon);
    expectFewReports();

    // A change arrives, and so does the last of a few: the item is charged
    // again in the frame after.
    peers.OnHost([&] { dynamic_cast<game::RangedWeapon*>(hostAlpha->CurrentWeapon())->bulletRemains -= 2; });
    charge(hostAlpha, 0.001f);
    peers.Step(1);
    expectHeardAsTheHostHasIt(hostAlpha, guestAlpha);
    peers.Step(179);
    expectHeardAsTheHostHasIt(hostAlpha, guestAlpha);
    expectHeardAsTheHostHasIt(hostPonpon, guestPonpon);
    expectFewReports();
}

// The guest's player caught on the host: both peers block it and show the
// prompt, and the guest's own presses free it on the host.
TEST_F(RangePeers, TheGuestsCaughtPlayerIsFreedOnTheHostByTheGuestsPresses) {
    auto* hostControl = peers.OnHost([&] { return hostPonpon->GetComponent<game::PlayerController>(); });
    auto* guestControl = peers.OnGuest([&] { return guestPonpon->GetComponent<game::PlayerController>(); });
    ASSERT_TRUE(hostControl && guestControl);
    auto caught = [&] { return peers.OnHost([&] { return hostPonpon->IsBuffExsit<game::BuffQTE>(); }); };
    auto prompts = [](const game::PlayerObject* p) {
        return std::count_if(p->fxs.begin(), p->fxs.end(), [](const auto& fx) { return fx && fx->name() == "IconQTE"; });
    };
    peers.OnHost([&] { hostPonpon->AddBuff(std::shared_ptr<game::Buff>(game::BuffCreater::GetBuff<game::Buff>("BuffQTE(3)"))); });
    peers.Step(3);
    ASSERT_TRUE(caught());
    EXPECT_TRUE(guestControl->isBlock) << "RpcBlock reached the guest";
    EXPECT_EQ(prompts(hostPonpon), 1);
    EXPECT_EQ(prompts(guestPonpon), 1);
    Press(Pad::A);
    Press(Pad::A);
    EXPECT_TRUE(caught());
    Press(Pad::A);
    EXPECT_FALSE(caught()) << "free on the third press";
    EXPECT_FALSE(guestControl->isBlock);
    EXPECT_FALSE(hostControl->isBlock);
    EXPECT_EQ(prompts(hostPonpon), 0);
    EXPECT_EQ(prompts(guestPonpon), 0);
}

// Two Forest shooters side by side, one enchanted: its shots hurt the other
// on the host, and the guest hears of the same health.
TEST_F(RangePeers, AnEnchantedEnemysShotsHurtTheOtherEnemyOnBothPeers) {
    auto spawn = [&](Vector3 at) {
        return peers.OnHost([&] {
            const engine::Template* t = engine::Resources::Load("Enemy/Ahpple");
            engine::GameObject* go = t ? peers.host.Instantiate(*t) : nullptr;
            if (!go) return static_cast<game::CreatureObject*>(nullptr);
            go->transform().SetPosition(at);
            peers.server().Spawn(*go);
            auto* c = go->GetComponent<game::CreatureObject>();
            c->Init();
            return c;
        });
    };
    // At the range's far end from the dummies, and out of sight of the
    // players, so the two shooters have only each other.
    Place(hostPonpon, {7, -3.5f, 0});
    Place(hostAlpha, {6, -3.5f, 0});
    game::CreatureObject* charmed = spawn({-7, 1, 0});
    game::CreatureObject* victim = spawn({-4, 1, 0});
    ASSERT_TRUE(charmed && victim);
    peers.Step(3);
    auto* guestVictim = Copy(victim);
    ASSERT_TRUE(guestVictim);
    float guestHp = -1;
    guestVictim->OnHPChanged.Connect([&](float hp, float) { guestHp = hp; });
    const float full = peers.OnHost([&] { return victim->CurrentHp(); });
    peers.OnHost([&] { charmed->AddBuff(std::shared_ptr<game::Buff>(game::BuffCreater::GetBuff<game::Buff>("BuffEnchant(999,0)"))); });
    ASSERT_EQ(peers.OnHost([&] { return charmed->GetFaction(); }), game::Faction::Neutral);
    ASSERT_TRUE(peers.StepUntil([&] { return peers.OnHost([&] { return victim->CurrentHp(); }) < full; }, 60 * 20))
        << "the enchanted one's shots reach its neighbour";
    peers.Step(3);
    EXPECT_EQ(guestHp, peers.OnHost([&] { return victim->CurrentHp(); }));
}

}  // namespace

namespace {

// Ponpon stands 2.7 units from the left wall and dodges left (its facing) for
// 4 units: the guest's body meets the wall before the host's copy sees it
// there. Where the wall stopped it, it stays, on both peers.
TEST_F(RangePeers, TheGuestsDodgeIntoAWallEndsAtTheWall) {
    ASSERT_TRUE(guestPonpon);
    peers.Step(320);  // full energy
    const float startX = peers.OnGuest([&] { return guestPonpon->transform().position().x; });
    Press(Pad::A);
    float leftmost = startX;
    for (int i = 0; i < 140; ++i) {
        peers.Step();
        leftmost = std::min(leftmost, peers.OnGuest([&] { return guestPonpon->transform().position().x; }));
    }
    ASSERT_LT(leftmost, startX - 2) << "the dodge went left";
    EXPECT_NEAR(peers.OnGuest([&] { return guestPonpon->transform().position().x; }), leftmost, 0.01f)
        << "no drift back from the wall on the guest";
    EXPECT_NEAR(peers.OnHost([&] { return hostPonpon->transform().position().x; }), leftmost, 0.01f)
        << "nor on the host";
}

}  // namespace
