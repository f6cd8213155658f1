/*
 * Sets up, saves and rebuilds one player of a run. Setup runs SetupPlayer on this peer or asks the
 * owning peer to do so through the gateway, and SetupPlayer ties the creature to input, camera and
 * displays. Serialize writes the creature's state as JSON, and Deserialize puts the same keys back
 * into a new creature made by LogicManager, so the two must change together. The registrations at
 * the top make the class known to the slot factory and to the run loader.
 */
#include "net/HBPlayer.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/net/NetworkServer.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalFunction.h"
#include "frame/LogicManager.h"
#include "frame/camera/CameraController.h"
#include "frame/pool/PoolManager.h"
#include "net/ClientManager.h"
#include "net/SessionPorts.h"

namespace game {
namespace {

const PlayerSlotClasses::Registration reg("HBPlayer", [](int id, Character c, IPlayerObject* p, int con) {
    return std::make_unique<HBPlayer>(id, c, p, con);
});

// The run loader reads each element of "Players" with this.
const bool readerSet = (HBPlayerRecord::SetReader(&HBPlayer::Deserialize), true);

// A run has the players 0 and 1.
constexpr int kMaxPlayers = 2;

engine::InputPlayer* InputPlayerOf(int id) {
    engine::World* w = engine::World::Current();
    return w ? w->Singleton<engine::InputManager>().GetPlayer(id) : nullptr;
}

// Makes a screen object bound to the player from its template, kept across
// scene loads.
void MakeDisplay(std::string_view templateName, IPlayerObject* player) {
    engine::World* w = engine::World::Current();
    const engine::Template* t = w ? w->FindTemplate(templateName) : nullptr;
    // This also covers a missing world: without one t is null, so w can be used freely below.
    if (!t) {
        ClientManager::NoteMissing(fmt::format("The template \"{}\"", templateName));
        return;
    }
    engine::GameObject* go = w->Instantiate(*t);
    w->DontDestroyOnLoad(go);
    if (auto* display = go->GetComponentInChildren<IPlayerDisplay>(true)) display->Setup(player);
}

[[noreturn]] void Unreadable(const std::string& what) { throw std::runtime_error(what); }

// For members a record cannot do without. Those read through JsonMember directly are not checked
// for presence. The result refers into record, which must outlive it.
const Json& Member(const Json& record, const char* key) {
    const Json& m = JsonMember(record, key);
    if (IsNothing(m)) Unreadable(fmt::format("the player record has no \"{}\"", key));
    return m;
}

const Json& ArrayMember(const Json& record, const char* key) {
    const Json& m = Member(record, key);
    if (!m.is_array()) Unreadable(fmt::format("\"{}\" of the player record is no array", key));
    return m;
}

}  // namespace

HBPlayer::HBPlayer(int playerIndex, Character character, IPlayerObject* creature, int con)
    : playerId(playerIndex), character(character), creature(creature), con(con) {
    engine::NetworkServer* server = engine::NetworkServer::Current();
    // The parameter con hides the field, so this-> is needed: plain con would change only the
    // parameter. A connection given by the caller, such as 1, is kept.
    if (this->con == kNoConnection && server && server->active() && !server->connections().empty()) this->con = 0;
}

engine::InputPlayer* HBPlayer::Input() const { return InputPlayerOf(playerId); }

void HBPlayer::Setup() {
    engine::GameObject* go = GameObjectOf(creature.get());
    if (!go) return;
    if (con == 0) {
        SetupPlayer(go, character, 0, playerId);
        return;
    }
    // A guest's only player uses the input player 0 of its own device.
    if (ClientManager* gateway = ClientManager::Instance()) gateway->TargetSetupPlayer(con, go, character, 0, 0);
}

void HBPlayer::SetupPlayer(engine::GameObject* playerObject, Character character, int /*uiIndex*/,
                           int controllerIndex) {
    IPlayerObject* player = playerObject ? playerObject->GetComponent<IPlayerObject>() : nullptr;
    if (!player) {
        engine::Log::Warning("SetupPlayer: '{}' has no player creature",
                             playerObject ? playerObject->name() : "nothing");
        return;
    }
    // A missing component class is noted and the setup goes on, whereas a missing player creature
    // above ends it.
    if (const engine::ComponentClass* check = engine::ComponentClass::Find("PlayerOutMapCheck"))
        check->AddTo(*playerObject);
    else
        ClientManager::NoteMissing("The component PlayerOutMapCheck");
    if (ClientManager* gateway = ClientManager::Instance()) gateway->SetPlayer(player, character);
    player->SetupController(InputPlayerOf(controllerIndex));
    if (CameraController* camera = CameraController::Main()) camera->AddTarget(&playerObject->transform(), 1, 4);
    MakeDisplay("UI/UIPlayerHUD_Mobile", player);
    MakeDisplay("UI/GunAim", player);
}

void HBPlayer::DestroyCreature() {
    engine::GameObject* go = GameObjectOf(creature.get());
    if (!go) return;
    // On a running host the server destroys the object, so that the guests' copies go too;
    // otherwise only this peer's world is concerned.
    engine::NetworkServer* server = engine::NetworkServer::Current();
    if (server && server->active())
        server->Destroy(*go);
    else
        go->world().Destroy(go);
}

// --- the run-save record ---------------------------------------------------------------

Json HBPlayer::Serialize() const {
    // May be null: a slot whose creature is gone still gives a record with the same keys,
    // RobotObject aside, holding empty lists and zeros.
    const IPlayerObject* p = creature.get();
    Json out = Json::object();
    out["PlayerId"] = playerId;
    out["CharacterId"] = static_cast<int>(character);
    Json buffs = Json::array(), weapons = Json::array(), pets = Json::array(), monuments = Json::array();
    if (p) {
        for (const std::string& b : p->ResidentBuffTexts()) buffs.push_back(b);
        // Last to first: each weapon read back goes to the front of the list.
        std::vector<Json> held = p->WeaponRecords();
        // Weapons A, B are written as B, A. Reading puts B in front and then A before it, which
        // gives A, B again.
        for (auto it = held.rbegin(); it != held.rend(); ++it) weapons.push_back(*it);
        for (const std::string& k : p->PetKeys()) pets.push_back(k);
        for (int m : p->MonumentList()) monuments.push_back(m);
    }
    out["BuffArray"] = std::move(buffs);
    out["WeaponArray"] = std::move(weapons);
    out["PetArray"] = std::move(pets);
    out["MonumentArray"] = std::move(monuments);
    out["IsRobotDriver"] = p && p->IsRobotDriver();
    if (p)
        if (std::optional<Json> robot = p->RobotRecord()) out["RobotObject"] = std::move(*robot);
    // The five-hearts modifier halves the maximum it finds when the resumed
    // run applies it again, so the record holds twice the value.
    const auto* logic = GameManager::GetManager<LogicManager>();
    const float heartFactor = logic && logic->IsHeartMode() ? 2.0f : 1.0f;
    // Only the maximum is scaled: 4 under the modifier is saved as 8 and halved to 4 again on
    // resuming.
    out["HpMax"] = p ? p->HpMax() * heartFactor : 0.0f;
    out["CurrentHp"] = p ? p->CurrentHp() : 0.0f;
    out["CurrentShield"] = p ? p->CurrentShield() : 0.0f;
    out["CurrentCoin"] = p ? p->Coin() : 0;
    out["SkillCD"] = p ? p->SkillCD() : 0.0f;
    out["WeaponBuffCountMax"] = p ? p->WeaponBuffCountMax() : 0;
    return out;
}

engine::GameObject* HBPlayer::Deserialize(const Json& json) {
    // What can be checked without a creature comes first: a bad id, a bad character or a missing
    // LogicManager throws before CreatePlayer has made anything.
    if (!json.is_object()) Unreadable("a player record is no object");
    const Json& idNode = Member(json, "PlayerId");
    const int playerId = JsonToInt(idNode);
    // The converted value counts only if the node really is a number. With kMaxPlayers at 2, ids 0
    // and 1 pass, while -1 and 2 throw.
    if (!idNode.is_number() || playerId < 0 || playerId >= kMaxPlayers)
        Unreadable(fmt::format("\"PlayerId\" {} names no player of a run", idNode.dump()));
    const Json& characterNode = Member(json, "CharacterId");
    const auto character = static_cast<Character>(JsonToInt(characterNode));
    // The cast above takes whatever number it is given, so the value must be found among the
    // defined characters before one is created from it.
    if (!characterNode.is_number() || !EnumIsDefined(character))
        Unreadable(fmt::format("\"CharacterId\" {} is no character", characterNode.dump()));
    auto* logic = GameManager::GetManager<LogicManager>();
    if (!logic) Unreadable("no run state machine");

    if (engine::InputPlayer* input = InputPlayerOf(playerId)) GlobalFunction::AddAllControllerToPlayer(*input);
    engine::GameObject* go = logic->CreatePlayer(playerId, character);
    IPlayerObject* player = go ? go->GetComponent<IPlayerObject>() : nullptr;
    if (!player) Unreadable(fmt::format("no player creature could be made for {}", EnumToString(character)));

    // The new creature may come with buffs, weapons and pets of its own. Each list is emptied
    // before the saved one is filled in, or the player would end up with both.
    player->RemoveResidentBuffs();
    for (const Json& b : ArrayMember(json, "BuffArray"))
        if (!b.is_string() || !player->AddBuffText(b.get<std::string>()))
            Unreadable(fmt::format("the buff {} cannot be rebuilt", b.dump()));

    player->ClearWeapons();
    for (const Json& w : ArrayMember(json, "WeaponArray"))
        // A weapon that can no longer be made costs that weapon, not the run.
        if (!player->AddWeaponRecord(w))
            engine::Log::Warning("HBPlayer: the weapon {} cannot be rebuilt; skipped", w.dump());

    player->RemoveAllPets();
    for (const Json& k : ArrayMember(json, "PetArray")) {
        const std::string key = JsonToString(k);
        const auto* data = GameManager::GetManager<DataManager>();
        const engine::Template* t = data && data->config ? data->GetPrefabByKey(key) : nullptr;
        PoolManager* pool = PoolManager::SharedInstance();
        engine::GameObject* pet = t && pool ? pool->TakeOutEntity(*t, 1, false) : nullptr;
        // Reached with null when the data manager, its config, the prefab, the pool or the pooled
        // object is missing. A pet that cannot be made ends the load, unlike a weapon.
        if (!pet) Unreadable(fmt::format("no pet can be made for \"{}\"", key));
        // Connection 0, the host's own, becomes the owner, whichever player the pet belongs to.
        if (INetworkManager* net = INetworkManager::Instance()) net->Spawn(pet, 0);
        player->AddPet(pet);
    }

    for (const Json& m : ArrayMember(json, "MonumentArray")) player->AddMonument(JsonToInt(m));

    const bool drives = JsonToBool(JsonMember(json, "IsRobotDriver"));
    player->SetRobotDriver(drives);
    // The robot's record is demanded only when the flag is set; Serialize leaves the key out when
    // the creature has none to give.
    if (drives && !player->LoadRobot(Member(json, "RobotObject"))) Unreadable("the robot cannot be rebuilt");

    // Through the creature's setters, in this order, so the buffs see each change.
    player->SetHpMax(JsonToFloat(JsonMember(json, "HpMax")));
    // Follows the maximum, so a setter that limits health does so against the saved maximum and
    // not against the new creature's.
    player->SetCurrentHp(JsonToFloat(JsonMember(json, "CurrentHp")));
    player->SetCurrentShield(JsonToFloat(JsonMember(json, "CurrentShield")));
    player->SetCoin(JsonToInt(JsonMember(json, "CurrentCoin")));
    player->SetSkillCD(JsonToFloat(JsonMember(json, "SkillCD")));
    player->SetWeaponBuffCountMax(JsonToInt(JsonMember(json, "WeaponBuffCountMax")));
    return go;
}

}  // namespace game
