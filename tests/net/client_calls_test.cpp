// The connection object's 89 remote calls as they travel: name, kind and the
// kinds of their arguments in order, checked against what the class registers.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/RemoteCalls.h"
#include "net/ClientManager.h"

namespace game {
namespace {

using engine::RemoteCallKind;
using Kind = RemoteCallKind;

// Holds the expected signature of each remote call in a hand-written table and compares it with
// what the registry reports for a live ClientManager. Table() supplies the rows; the test creates
// the component inside a world, indexes its registered calls by name and looks every row up in
// that index. The order of the rows therefore does not matter, while the order inside a row's
// argument list does. The check runs both ways: a row without a call fails at its lookup, and a
// call without a row shows as a difference in size at the end.
struct Row {
    const char* name;
    Kind kind;
    // Compared as a whole list, so both count and order must match: RpcSetActive is {object,
    // bool}, and {bool, object} or {object} alone would fail. An empty list states that the call
    // takes no arguments.
    std::vector<std::string> args;
};

// These texts must be spelled exactly as the registry spells the argument kinds, since the
// comparison is plain string equality.
const std::string O = "object", B = "bool", P = "packed", F = "float", T = "text", V = "vector3", R = "rotation",
                  C = "cell";

const std::vector<Row>& Table() {
    // Built on the first call and kept for later ones, by which time the kind constants above,
    // which the rows copy, have been constructed. A new remote call needs a row here and new
    // totals in the test below.
    static const std::vector<Row> rows = {
        // relay of run events
        {"RpcGamePrepair", Kind::ClientRpc, {}},
        {"RpcGameStart", Kind::ClientRpc, {}},
        {"RpcGameEnd", Kind::ClientRpc, {}},
        {"RpcGameOverEvent", Kind::ClientRpc, {}},
        {"RpcGameFinishEvent", Kind::ClientRpc, {B, P, "array<packed>", P}},
        {"RpcCreatureDeadBefore", Kind::ClientRpc, {O, B}},
        {"RpcOnLockRoom", Kind::ClientRpc, {}},
        {"RpcOnUnlockRoom", Kind::ClientRpc, {}},
        {"RpcOnUnlockItem", Kind::ClientRpc, {}},
        // requests
        {"CmdChangeCharacterInvoke", Kind::Command, {O, O}},
        {"CmdBodyIncreaserTrain", Kind::Command, {O, O}},
        {"CmdBossRushEntranceFly", Kind::Command, {O, O}},
        {"CmdSellItemSell", Kind::Command, {O, O}},
        {"CmdOpenMenu", Kind::Command, {B}},
        {"CmdOpenMap", Kind::Command, {B}},
        {"CmdGameSuspend", Kind::Command, {}},
        {"CmdRestart", Kind::Command, {}},
        {"CmdBackToBasement", Kind::Command, {}},
        {"CmdLoadRoomNode", Kind::Command, {C, P}},
        {"CmdPutInInventory", Kind::Command, {T, P}},
        {"CmdTakeOutInventory", Kind::Command, {P}},
        // targeted calls
        {"TargetSetPosition", Kind::TargetRpc, {O, V}},
        {"TargetSetupPlayer", Kind::TargetRpc, {O, P, P, P}},
        {"TargetAddForce", Kind::TargetRpc, {O, V}},
        {"TargetCostCore", Kind::TargetRpc, {P}},
        {"TargetUpgradeTalent", Kind::TargetRpc, {T}},
        {"TargetOpenMenu", Kind::TargetRpc, {}},
        {"TargetOpenMap", Kind::TargetRpc, {}},
        // the card store
        {"RpcPutInInventory", Kind::ClientRpc, {T, P}},
        {"RpcTakeOutInventory", Kind::ClientRpc, {P}},
        {"RpcResetInventory", Kind::ClientRpc, {}},
        // world objects and presentation
        {"RpcDontDestroyOnLoad", Kind::ClientRpc, {O}},
        {"RpcSetActive", Kind::ClientRpc, {O, B}},
        {"RpcSetActiveOnlyClient", Kind::ClientRpc, {O, B}},
        {"RpcSetPosition", Kind::ClientRpc, {O, V}},
        {"RpcSpawnWithTransform", Kind::ClientRpc, {T, V, R}},
        {"RpcSpawnWithPosAndScale", Kind::ClientRpc, {T, V, V}},
        {"RpcSpawn", Kind::ClientRpc, {T}},
        {"RpcPlaySound", Kind::ClientRpc, {T}},
        {"RpcPlay3DSound", Kind::ClientRpc, {T, V}},
        {"RpcSpawnWarning", Kind::ClientRpc, {T, V, R, F, F}},
        {"RpcFocusBoss", Kind::ClientRpc, {O}},
        {"RpcClearTrack", Kind::ClientRpc, {O, P}},
        {"RpcClearTracks", Kind::ClientRpc, {O}},
        {"RpcPlaySoundMod", Kind::ClientRpc, {O}},
        {"RpcAccumulate", Kind::ClientRpc, {P, O, F, P, B}},
        {"RpcCancelAccumulate", Kind::ClientRpc, {P}},
        {"RpcSetAnimation", Kind::ClientRpc, {O, P, T, B, F, F}},
        {"RpcEnterRoomStart", Kind::ClientRpc, {O}},
        {"RpcEnterRoomEnd", Kind::ClientRpc, {O}},
        {"RpcAddSineMove", Kind::ClientRpc, {O}},
        {"RpcAddTrackMove", Kind::ClientRpc, {O}},
        {"RpcSetFollowRotate", Kind::ClientRpc, {O, O}},
        {"RpcDOMove", Kind::ClientRpc, {O, V, V, F}},
        {"RpcAddBossCameraTarget", Kind::ClientRpc, {O}},
        // run state copied to the guest
        {"RpcCoinToCore", Kind::ClientRpc, {}},
        {"RpcGameOver", Kind::ClientRpc, {F}},
        {"RpcSetBasementWillShowIntro", Kind::ClientRpc, {}},
        {"RpcOpenPlayerSelect", Kind::ClientRpc, {}},
        {"RpcLoadHardMode", Kind::ClientRpc, {B}},
        {"RpcUnloadHardMode", Kind::ClientRpc, {}},
        {"RpcAddHBPlayer", Kind::ClientRpc, {O, P, P}},
        {"RpcRemoveHBPlayer", Kind::ClientRpc, {O}},
        {"RpcClearHBPlayer", Kind::ClientRpc, {}},
        {"RpcAddLootObject", Kind::ClientRpc, {O, C}},
        {"RpcOpenLootObject", Kind::ClientRpc, {C}},
        {"RpcCloseAllLootObject", Kind::ClientRpc, {}},
        {"RpcClearLootObject", Kind::ClientRpc, {}},
        {"RpcSyncMap", Kind::ClientRpc, {T}},
        {"RpcSyncCurrentRoom", Kind::ClientRpc, {C}},
        {"RpcClearCurrentRoom", Kind::ClientRpc, {}},
        {"RpcMonumentTimeTask", Kind::ClientRpc, {T}},
        {"RpcResetExploreStatus", Kind::ClientRpc, {}},
        {"RpcExplorePos", Kind::ClientRpc, {C}},
        {"RpcSetExplore", Kind::ClientRpc, {C}},
        {"RpcSetLoad", Kind::ClientRpc, {C}},
        {"RpcSetLoadCorridor", Kind::ClientRpc, {V}},
        {"RpcRaiseRepaintEvent", Kind::ClientRpc, {}},
        {"RpcRaiseUpdateEvent", Kind::ClientRpc, {}},
        {"RpcShowAllMap", Kind::ClientRpc, {}},
        {"RpcLostCurrentMap", Kind::ClientRpc, {}},
        {"RpcResetLevel", Kind::ClientRpc, {}},
        {"RpcAddGameMode", Kind::ClientRpc, {T}},
        {"RpcResetFog", Kind::ClientRpc, {}},
        {"RpcSaveCurrentScene", Kind::ClientRpc, {T}},
        {"RpcSetSceneKey", Kind::ClientRpc, {T}},
        {"RpcFadeIn", Kind::ClientRpc, {}},
        {"RpcFadeOut", Kind::ClientRpc, {}},
        {"RpcFadeOutEnd", Kind::ClientRpc, {}},
    };
    return rows;
}

TEST(ClientManagerCalls, EveryCallIsRegisteredUnderItsNameWithItsKindAndArgumentKinds) {
    engine::World world(1, "host");
    engine::WorldScope scope(world);
    auto* cm = world.CreateGameObject("ClientManager")->AddComponent<ClientManager>();

    // Keeps pointers to the registry's own entries, keyed by name. Two entries with one name would
    // share a key, the later replacing the earlier, so the size compared at the end is a count of
    // distinct names.
    std::map<std::string, const engine::RemoteCall*> registered;
    for (const engine::RemoteCall* c : engine::RemoteCalls::Of(*cm)) registered[c->name] = c;

    // Stops the test before the loop when a row is added or dropped without changing this number.
    ASSERT_EQ(Table().size(), 89u);
    int commands = 0, targets = 0, broadcasts = 0;
    for (const Row& row : Table()) {
        SCOPED_TRACE(row.name);
        auto it = registered.find(row.name);
        // A missing name ends the test here, because the next line dereferences the iterator; the
        // trace tells which row it was. The later checks only record a failure, so one wrong
        // signature does not hide those after it.
        ASSERT_NE(it, registered.end());
        const engine::RemoteCall& call = *it->second;
        EXPECT_EQ(call.kind, row.kind);
        EXPECT_EQ(call.args, row.args);
        // No command of this class waives the ownership check.
        EXPECT_EQ(call.requiresAuthority, row.kind == Kind::Command);
        // Each comparison adds 1 or 0, so a row raises exactly one of the three counters and
        // together they make up the table: 12 + 7 + 70 = 89.
        commands += row.kind == Kind::Command;
        targets += row.kind == Kind::TargetRpc;
        broadcasts += row.kind == Kind::ClientRpc;
    }
    // A call whose kind was changed both here and in its registration would pass the checks in the
    // loop; these totals still notice it.
    EXPECT_EQ(commands, 12);
    EXPECT_EQ(targets, 7);
    EXPECT_EQ(broadcasts, 70);
    EXPECT_EQ(registered.size(), Table().size());  // nothing beyond the table
}

}  // namespace
}  // namespace game
