/*
 * Answers the automatic player's questions about what is in play by looking through the game's
 * managers and the current world. Nothing is cached, so each call sees the state of that moment,
 * and managers that don't exist yet are tolerated. Host and guest take different paths: a guest
 * finds its player through the client manager and its enemies among the world's objects, while the
 * host goes through the logic manager. The pointers handed out stay owned by the game.
 */
#include "autoplay/Screen.h"

#include "creatures/CreatureObject.h"
#include "damage/Bullet.h"
#include "engine/core/World.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/ISceneStorageManager.h"
#include "frame/services/CutsceneManager.h"
#include "level/LevelManager.h"
#include "level/LevelMap.h"
#include "loot/LootManager.h"
#include "loot/TreasureChest.h"
#include "player/PlayerObject.h"
#include "ui/UIManager.h"

namespace autoplay {

// A window that exists but is hidden, itself or through a parent, counts as not shown.
engine::GameObject* ShownWindow(std::string_view key) {
    auto* ui = game::GameManager::GetManager<game::UIManager>();
    engine::GameObject* go = ui ? ui->FindWindow(key) : nullptr;
    return go && go->activeInHierarchy() ? go : nullptr;
}

// Null while there is no logic manager, no player slot, an empty first slot, or a creature there
// that is not a PlayerObject.
game::PlayerObject* FirstPlayer() {
    game::LogicManager* logic = game::GameManager::GetManager<game::LogicManager>();
    if (!logic || logic->GetPlayers().empty() || !logic->GetPlayers().front()) return nullptr;
    return dynamic_cast<game::PlayerObject*>(logic->GetPlayers().front()->Creature());
}

// On a guest the number plays no part, as the client manager holds its one player. Elsewhere 0
// means the first slot whatever its id, and other numbers are matched against the slots' ids.
game::PlayerObject* OwnPlayer(int player) {
    if (game::IsNetworkGuest()) {
        game::IClientManager* gateway = game::IClientManager::Instance();
        return gateway ? dynamic_cast<game::PlayerObject*>(gateway->player()) : nullptr;
    }
    if (player == 0) return FirstPlayer();
    game::LogicManager* logic = game::GameManager::GetManager<game::LogicManager>();
    if (!logic) return nullptr;
    for (const auto& slot : logic->GetPlayers())
        if (slot && slot->PlayerId() == player) return dynamic_cast<game::PlayerObject*>(slot->Creature());
    return nullptr;
}

// Slots without a creature are passed over, so no manager, no slots or only empty slots also count
// as all down. A caller that means death has to know that players were there before.
bool AllPlayersDown() {
    game::LogicManager* logic = game::GameManager::GetManager<game::LogicManager>();
    if (!logic) return true;
    for (const auto& slot : logic->GetPlayers())
        if (const game::IPlayerObject* c = slot ? slot->Creature() : nullptr; c && c->IsAlive()) return false;
    return true;
}

std::vector<game::CreatureObject*> ShownEnemies() {
    std::vector<game::CreatureObject*> out;
    if (engine::World* world = engine::World::Current())
        for (game::CreatureObject* c : world->FindObjectsOfType<game::CreatureObject>())
            // A guest's copy of a room's enemy is in play once the host has spawned it (it has an id).
            if (c->isActiveAndEnabled() && c->GetFaction() == game::Faction::Monster && c->IsAlive() && c->netId())
                out.push_back(c);
    return out;
}

std::vector<game::CreatureObject*> LivingEnemies() {
    std::vector<game::CreatureObject*> out;
    // The monster list is the host's: a guest sees the enemies' copies on its screen.
    if (game::IsNetworkGuest()) return ShownEnemies();
    // Entries that are not CreatureObjects fail the cast and are left out, as are dead ones still
    // in the list.
    if (auto* logic = game::GameManager::GetManager<game::LogicManager>())
        for (const auto& c : logic->MonsterList())
            if (auto* creature = dynamic_cast<game::CreatureObject*>(c.get()); creature && creature->IsAlive())
                out.push_back(creature);
    return out;
}

// Gives the enemies' active shots in the form Fighter::Drive takes, which recognises a shot from
// one frame to the next by its pointer.
std::vector<game::Bullet*> EnemyShots(engine::World& world) {
    std::vector<game::Bullet*> out;
    for (game::Bullet* b : world.FindObjectsOfType<game::Bullet>())
        if (b->isActiveAndEnabled() && b->GetFaction() == game::Faction::Monster) out.push_back(b);
    return out;
}

// True once the room can be played: the level's current room is the scene on screen, nothing is
// loading, no cutscene runs, exits exist and the player is there. A missing storage or cutscene
// manager doesn't hold it back, but a missing level does.
bool RoomIn(engine::World& world) {
    game::LevelManager* level = game::LevelManager::Get();
    auto* store = game::ISceneStorageManager::SharedInstance();
    const game::RoomNode* room = level ? level->CurrentRoom() : nullptr;
    if (!room || (store && store->IsLoading())) return false;
    // The level's current room and the active scene are separate state, so the names must agree
    // before the room counts as entered.
    if (world.scenes().GetActiveScene().name != room->sceneName) return false;
    if (auto* cut = game::CutsceneManager::Instance(); cut && cut->IsCutSceneRunning()) return false;
    return !level->GetRoomExits().empty() && OwnPlayer();
}

game::TreasureChest* ShownChest() {
    game::LevelManager* level = game::LevelManager::Get();
    auto* loot = game::GameManager::GetManager<game::LootManager>();
    engine::Transform* holder = loot && level && level->CurrentRoom() ? loot->Holder(level->CurrentRoom()->pos) : nullptr;
    if (!holder || !holder->gameObject().activeInHierarchy()) return nullptr;
    // Looks at the holder's direct children only and returns the first active chest. The holder is
    // known to be active here, so a child's own flag is enough.
    for (engine::Transform* t : holder->children())
        if (auto* c = t->gameObject().GetComponent<game::TreasureChest>(); c && t->gameObject().activeSelf()) return c;
    return nullptr;
}

}  // namespace autoplay
