// Player slots: their set-up on the peer that owns the creature, and the
// player's part of the saved run written and read back.

#include <gtest/gtest.h>

#include "engine/camera/CameraTargetGroup.h"
#include "engine/input/InputManager.h"
#include "frame/DataManager.h"
#include "frame/camera/CameraController.h"
#include "net/ClientPeers.h"
#include "net/HBPlayer.h"

namespace game::nettest {
namespace {

// Checks how player slots are set up on two peers and how a player's part of the saved run is
// written, read back and refused when damaged. The Slots fixture starts a host and a guest and
// registers display objects that remember the player they were given. Managers belong to a peer's
// world, so the tests reach them through Host, Guest or a WorldScope. A filled creature goes
// through Serialize and HBPlayer::Deserialize, while damaged records go through
// DataManager::LoadRound.
struct HeartMode : GameMode {
    HeartMode() { describeTerm = "hardMode_5hearts"; }
};
// Registers the mode by name during static initialisation, so the record test can create it with
// GameModeClasses::Create. Its term is all that sets it apart from a plain GameMode, and that is
// enough for an hpMax of 6 to be written as 12.
const GameModeClasses::Registration heartMode("TestHeartMode", [] { return std::make_unique<HeartMode>(); });

// Answers for the current world, so it has to be called inside Host or Guest: the same id belongs
// to a different input player on each peer.
engine::InputPlayer* InputOf(int id) {
    return engine::World::Current()->Singleton<engine::InputManager>().GetPlayer(id);
}

void BuildDisplay(engine::GameObject& go) { go.AddComponent<netfakes::Display>(); }

struct Slots : ClientPeers {
    Slots() {
        peers.RegisterTemplate("UI/UIPlayerHUD_Mobile", BuildDisplay);
        peers.RegisterTemplate("UI/GunAim", BuildDisplay);
    }
    void SetUp() override { ASSERT_TRUE(Start()); }
    fakes::Creature* PlayerOf(size_t slot) {
        return static_cast<fakes::Creature*>(HostManager<LogicManager>()->GetPlayers().at(slot)->Creature());
    }
    // The displays made on a peer, and the players they are bound to.
    std::vector<IPlayerObject*> Displays(engine::World& w) {
        // The search runs in the current world, so w must be entered first. A display that was
        // made but not bound adds a null to the result and breaks the comparison.
        engine::WorldScope scope(w);
        std::vector<IPlayerObject*> out;
        for (auto* d : w.FindObjectsOfType<netfakes::Display>()) out.push_back(d->player);
        return out;
    }
};

TEST_F(Slots, AHostSlotIsSetUpHereWithItsInputPlayerAndAGuestSlotOnTheGuestWithInputPlayerZero) {
    fakes::Creature* host = AddPlayer(1, -1);  // no connection: the host's own
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(HostManager<LogicManager>()->GetPlayers().at(0)->Con(), 0);
    EXPECT_EQ(host->controller, Host([] { return InputOf(1); }));
    EXPECT_EQ(HostGateway()->player(), host);
    EXPECT_EQ(Displays(peers.host), (std::vector<IPlayerObject*>{host, host}));

    fakes::Creature* guest = AddPlayer(0, 1, Character::player_emy);
    // The guest holds its own object for the same creature, so the guest's state is compared with
    // this copy and not with the host's pointer.
    auto* copy = OnGuest(&guest->gameObject())->GetComponent<fakes::Creature>();
    EXPECT_EQ(guest->controller, nullptr);  // not on the host
    EXPECT_EQ(copy->controller, Guest([] { return InputOf(0); }));
    EXPECT_EQ(GuestGateway()->player(), copy);
    EXPECT_EQ(GuestGateway()->GetCharacter(), Character::player_emy);
    EXPECT_EQ(HostGateway()->player(), host);
    EXPECT_EQ(Displays(peers.guest), (std::vector<IPlayerObject*>{copy, copy}));
    // Each peer's camera frames its own player.
    auto framed = [](engine::World& w, engine::GameObject* go) {
        engine::WorldScope scope(w);
        // FindMember gives a position, and 0 is a valid one, so only a negative result means the
        // player is not framed.
        return CameraController::Main()->targetGroup->FindMember(&go->transform()) >= 0;
    };
    EXPECT_TRUE(framed(peers.host, &host->gameObject()));
    EXPECT_FALSE(framed(peers.host, &guest->gameObject()));
    EXPECT_TRUE(framed(peers.guest, &copy->gameObject()));
}

TEST_F(Slots, TheRecordKeepsItsOrderDoublesHpMaxInFiveHeartsModeAndReadsBack) {
    fakes::Creature* p = AddPlayer(0, 0, Character::player_emy);
    p->buffs = {"BuffHpUp(2)", "BuffAddWeaponBuff(Sharp,2,0)"};
    p->weapons = {Json{{"KeyName", "gun"}}, Json{{"KeyName", "sword"}}};  // the gun is held
    p->monuments = {3, 5};
    p->hpMax = 6;
    p->hp = 4;
    p->shield = 2;
    p->coin = 30;
    p->skillCD = 1.5f;
    p->weaponBuffCountMax = 4;
    // The mode has to be set before Serialize runs, because the doubling of HpMax depends on the
    // active modes.
    Host([] {
        std::vector<std::shared_ptr<GameMode>> modes{GameModeClasses::Create("TestHeartMode")};
        GameManager::GetManager<LogicManager>()->SetHardModes(std::move(modes));
    });
    const Json record = Host([] { return GameManager::GetManager<LogicManager>()->GetPlayers().at(0)->Serialize(); });

    // Compares the keys in iteration order, which covers the order of the fields as well as their
    // presence. RobotObject is not among them because this player drives no robot.
    std::vector<std::string> keys;
    for (auto it = record.begin(); it != record.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"PlayerId", "CharacterId", "BuffArray", "WeaponArray", "PetArray",
                                              "MonumentArray", "IsRobotDriver", "HpMax", "CurrentHp", "CurrentShield",
                                              "CurrentCoin", "SkillCD", "WeaponBuffCountMax"}));
    EXPECT_EQ(record["CharacterId"], 2);
    EXPECT_EQ(record["HpMax"], 12);  // the modifier halves it again when the run resumes
    // The held weapon is written last: [gun, sword] becomes [sword, gun], and reading it back
    // restores [gun, sword].
    EXPECT_EQ(record["WeaponArray"][0]["KeyName"], "sword");
    EXPECT_FALSE(record["IsRobotDriver"].get<bool>());

    engine::GameObject* go = Host([&] { return HBPlayer::Deserialize(record); });
    ASSERT_NE(go, nullptr);
    auto* back = go->GetComponent<fakes::Creature>();
    EXPECT_EQ(back->buffs, p->buffs);
    EXPECT_EQ(back->weapons, p->weapons);  // the current weapon first again
    EXPECT_EQ(back->monuments, p->monuments);
    // Deserialize takes HpMax as written, so the new creature has 12 where p has 6; CurrentHp was
    // not doubled and stays 4.
    EXPECT_EQ(back->hpMax, 12);
    EXPECT_EQ(back->hp, 4);
    EXPECT_EQ(back->shield, 2);
    EXPECT_EQ(back->coin, 30);
    EXPECT_EQ(back->skillCD, 1.5f);
    EXPECT_EQ(back->weaponBuffCountMax, 4);
    EXPECT_FALSE(back->robot.has_value());

    // A robot driver: its robot's record travels with it.
    p->robotDriver = true;
    p->robot = Json{{"PrefabPath", "Item/Robot/RobotPortable"}, {"CurrentHp", 3}};
    const Json driver = Host([] { return GameManager::GetManager<LogicManager>()->GetPlayers().at(0)->Serialize(); });
    EXPECT_EQ(driver["RobotObject"], *p->robot);
    auto* rebuilt = Host([&] { return HBPlayer::Deserialize(driver); })->GetComponent<fakes::Creature>();
    EXPECT_TRUE(rebuilt->robotDriver);
    EXPECT_EQ(rebuilt->robot, p->robot);
}

TEST_F(Slots, AnUnreadablePlayerRecordDropsTheSavedRun) {
    // Complete and readable, so each case below can spoil one field and the reported reason points
    // to that field.
    const Json good = {{"PlayerId", 0},
                       {"CharacterId", 0},
                       {"BuffArray", Json::array()},
                       {"WeaponArray", Json::array()},
                       {"PetArray", Json::array()},
                       {"MonumentArray", Json::array()},
                       {"IsRobotDriver", false},
                       {"HpMax", 6},
                       {"CurrentHp", 6},
                       {"CurrentShield", 0},
                       {"CurrentCoin", 0},
                       {"SkillCD", 0},
                       {"WeaponBuffCountMax", 3}};
    // Works on a copy, leaving good intact for the next case. A null value removes the key instead
    // of storing null: with("PlayerId", nullptr) gives a record without a PlayerId.
    auto with = [&](const char* key, Json value) {
        Json r = good;
        if (value.is_null())
            r.erase(key);
        else
            r[key] = std::move(value);
        return r;
    };
    struct Case {
        const char* what;
        Json record;
        const char* reason;  // empty: the run loads
    };
    // The first case is the control that must load. Ids 42 and 99 fail at different stages: 42 is
    // rejected as no character, while 99 passes that check and fails when the creature is to be
    // made. With IsRobotDriver true, RobotObject becomes required.
    const Case cases[] = {
        {"a readable record", good, ""},
        {"a player id beyond the run's two", with("PlayerId", 2), "\"PlayerId\" 2 names no player of a run"},
        {"a negative player id", with("PlayerId", -1), "\"PlayerId\" -1 names no player of a run"},
        {"no player id", with("PlayerId", nullptr), "the player record has no \"PlayerId\""},
        {"a character id that is no character", with("CharacterId", 42), "\"CharacterId\" 42 is no character"},
        {"a character without a player template", with("CharacterId", 99), "no player creature could be made"},
        {"a buff list that is no list", with("BuffArray", "BuffHpUp(2)"),
         "\"BuffArray\" of the player record is no array"},
        {"a robot driver without a robot", with("IsRobotDriver", true), "the player record has no \"RobotObject\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* data = HostManager<DataManager>();
        // Written anew for every case, since a failed load drops the saved run. The other managers
        // get empty objects, leaving the player record as the part that varies.
        data->roundData = Json{{"IsBossRush", false},
                               {"LogicManager", Json::object()},
                               {"LevelManager", Json::object()},
                               {"LootManager", Json::object()},
                               {"StatisticManager", Json::object()},
                               {"SceneStorageManager", Json::object()},
                               {"Players", Json::array({c.record})}};
        engine::LogCapture log;
        const bool loaded = Host([&] { return data->LoadRound(); });
        if (*c.reason) {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(log.Count(engine::LogLevel::Error, std::string("存档出错:") + c.reason), 1);
            EXPECT_FALSE(data->IsRoundExist());
            EXPECT_TRUE(HostManager<LogicManager>()->GetPlayers().empty());
        } else {
            EXPECT_TRUE(loaded);
            EXPECT_EQ(HostManager<LogicManager>()->GetPlayers().size(), 1u);
            // Empties the list again; a player left over from the readable record would fail the
            // next case's check for an empty list.
            Host([] { GameManager::GetManager<LogicManager>()->ClearPlayer(); });
        }
        Step(2);
    }
}

}  // namespace
}  // namespace game::nettest
