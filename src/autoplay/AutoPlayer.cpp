#include "autoplay/AutoPlayer.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "autoplay/KeyboardMouse.h"
#include "autoplay/Screen.h"
#include "creatures/Buff.h"
#include "creatures/CreatureObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Controller.h"
#include "engine/input/InputManager.h"
#include "engine/path/PathFinder.h"
#include "engine/physics/Collider2D.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/StatisticManager.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/INetworkManager.h"
#include "level/LevelManager.h"
#include "level/LevelMap.h"
#include "level/RoomExit.h"
#include "loot/LootObject.h"
#include "loot/SaleItem.h"
#include "loot/TreasureChest.h"
#include "player/PlayerController.h"
#include "player/PlayerObject.h"
#include "player/PlayerPorts.h"
#include "ui/UIManager.h"
#include "weapons/RangedWeapon.h"
#include "weapons/Weapon.h"

namespace autoplay {

namespace Pad = engine::JoystickElement;
using engine::Vector3;

namespace {

constexpr int kFps = 60;
constexpr int kReplanFrames = kFps;          // a walked path is asked for again every second
constexpr int kGiveUpFrames = 10 * kFps;     // on one object to take
constexpr int kCoinGiveUpFrames = 4 * kFps;  // on one coin that does not come
constexpr int kPushFrames = 3 * kFps;        // into a doorway before walking to it again
constexpr int kMapLooked = 100;              // the map's open-and-close is over

float Flat(Vector3 a, Vector3 b) {
    a.z = b.z = 0;
    return (a - b).magnitude();
}

std::string ShortName(const std::string& key) {
    constexpr std::string_view prefix = "player_";
    return key.rfind(prefix, 0) == 0 ? key.substr(prefix.size()) : key;
}

const char* SideName(game::RoomExitLocation side) {
    switch (side) {
        case game::RoomExitLocation::Bottom: return "bottom";
        case game::RoomExitLocation::Top: return "top";
        case game::RoomExitLocation::Right: return "right";
        case game::RoomExitLocation::Left: return "left";
        case game::RoomExitLocation::None: break;
    }
    return "none";
}

// The map's layout in a few characters: each room's place, scene and kind, in
// the order of their places, so the host's map and a guest's copy of it read alike.
std::string Layout(const game::LevelMap& map) {
    std::vector<std::string> rooms;
    for (const auto& r : map.nodes())
        if (r && !r->IsVirtual) rooms.push_back(fmt::format("{},{}:{}:{}", r->pos.x, r->pos.y, r->sceneName, int(r->type)));
    std::sort(rooms.begin(), rooms.end());
    uint32_t h = 2166136261u;  // FNV-1a
    for (const std::string& room : rooms)
        for (char c : room + ";") h = (h ^ uint8_t(c)) * 16777619u;
    return fmt::format("{} {:08x} of {} rooms", game::EnumToString(map.levelType), h, rooms.size());
}

int CardsHeld(const game::PlayerObject& p) {
    int n = 0;
    for (game::BuffAddWeaponBuff* c : p.GetBuffWeaponBuffs()) n += c != nullptr;
    return n;
}

}  // namespace

bool IsCaught(const game::PlayerObject& p) {
    const auto* controller = p.GetComponent<game::PlayerController>();
    return controller && controller->isBlock;
}

AutoPlayer::AutoPlayer(engine::World& world, AutoPlayerOptions options)
    : world_(world), options_(std::move(options)), wallStart_(std::chrono::steady_clock::now()) {
    const std::string& character = options_.character;
    character_ = character.rfind("player_", 0) == 0 ? character : "player_" + character;
    if (CharacterOfKey(character_) == game::Character::unknown) {
        engine::Log::Error("autoplay: no character '{}'; alpha is picked", character_);
        character_ = "player_alpha";
    }
    options_.pair |= options_.networked;
    if (options_.keyboard) {
        ownPad_ = std::make_unique<engine::Controller>(-1, engine::ControllerType::Joystick, "Decided",
                                                       engine::Controller::StandardElements(engine::ControllerType::Joystick));
        pad_ = ownPad_.get();
        keys_ = std::make_unique<KeyboardMouse>();
    } else {
        // Named as a common pad so the tutorial's button glyphs have a set to show.
        pad_ = &world_.Singleton<engine::InputManager>().AddVirtualController(engine::ControllerType::Joystick,
                                                                              "Xbox Controller");
    }
    record_.seed = options_.seed;
    // The map is looked at by the first player of a pair.
    if (options_.player != 0) mapStep_ = kMapLooked;
}

AutoPlayer::~AutoPlayer() = default;

const RunRecord& AutoPlayer::Record() {
    if (const auto* casts = world_.FindSingleton<game::BuffCastCounts>()) {
        record_.buffsCast = casts->total;
        record_.buffsByKind.clear();
        for (const auto& [kind, n] : casts->byKind) record_.buffsByKind.emplace(kind, n);
    }
    record_.gameSeconds = world_.time().unscaledTime;
    record_.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    return record_;
}

void AutoPlayer::BeforeFrame() {
    if (phase_ == Phase::Ended) return;
    engine::WorldScope scope(world_);
    Decide();
    if (!keys_) return;
    if (phase_ == Phase::Ended) keys_->ReleaseAll();
    else keys_->Follow(*pad_, fighter_.aimedAt());
}

void AutoPlayer::Decide() {
    ++frame_;
    if (!subscribed_) {
        subscribed_ = true;
        auto& events = game::EventDispatcher::Instance();
        subs_[0] = events.AddListener(this, &AutoPlayer::OnDead);
        subs_[1] = events.AddListener(this, &AutoPlayer::OnUnlock);
    }
    game::PlayerObject* p = OwnPlayer(options_.player);
    if (options_.networked) {
        wasGuest_ |= game::IsNetworkGuest();
        // A guest whose host went away plays on alone, outside the run.
        if (wasGuest_ && !game::IsNetworkGuest()) return End(Outcome::Stuck, "the host left the session");
    }
    // The tutorial gets a struck-down player up again: no death there.
    if (p && (phase_ != Phase::Guide || p->IsAlive())) Watch(*p);
    if (phase_ == Phase::Ended) return;
    if (p && !p->IsAlive()) {
        // Down while the other player plays on: up again when the run brings it back.
        doing_ = "down, waiting for the other player";
        Stop();
        if (ReachedTheEnd()) End(Outcome::BossKilled, {});
        return;
    }
    if (world_.time().unscaledTime >= kLongestRunSeconds)
        return End(Outcome::Stuck, fmt::format("the run took longer than {:.0f} s", kLongestRunSeconds));
    if (progress_.Stuck(world_.time().unscaledTime))
        return End(Outcome::Stuck, fmt::format("{} for {:.0f} s without progress", doing_, kStuckSeconds));
    if (Pressing()) return;
    // Caught by a trap or a snare: nothing else answers until it is struggled free.
    if (p && IsCaught(*p)) {
        doing_ = "struggling free of a catch";
        Fighter::Release(*pad_);
        return Tap(Pad::A, 2, 4);
    }
    switch (phase_) {
        case Phase::Title: PlayTitle(); break;
        case Phase::Mode: PlayMode(); break;
        case Phase::Devices: PlayDevices(); break;
        case Phase::Lobby: PlayLobby(); break;
        case Phase::Select: PlaySelect(); break;
        case Phase::Travel: FindWhereSent(); break;
        case Phase::Guide:
            if (p) PlayGuide(*p);
            break;
        case Phase::Hub:
            if (p) PlayHub(*p);
            break;
        case Phase::RunStart:
            doing_ = "waiting for the run's first room";
            if (p && RoomIn(world_)) phase_ = Phase::Room;
            break;
        case Phase::Room:
            if (p) PlayRoom(*p);
            break;
        case Phase::Ended: break;
    }
}

void AutoPlayer::Watch(game::PlayerObject& p) {
    const double now = world_.time().unscaledTime;
    if (!padGiven_) {
        // The pad joins its input player's controllers once the run has made
        // its player; the keyboard and the mouse are the game's to hand out.
        if (engine::InputPlayer* own = world_.Singleton<engine::InputManager>().GetPlayer(options_.player);
            own && !keys_)
            own->AddController(*pad_, true);
        padGiven_ = true;
        record_.characters = {ShortName(p.Key())};
    }
    if (!p.IsAlive() && (!options_.pair || AllPlayersDown())) return End(Outcome::Died, doing_);
    const int coins = p.Coin();
    if (lastCoins_ >= 0 && coins > lastCoins_) record_.coins += coins - lastCoins_, progress_.Progress(now);
    lastCoins_ = coins;
    const int cards = CardsHeld(p);
    if (cards != lastCards_) progress_.Progress(now);
    record_.cards = lastCards_ = cards;
    for (const auto& w : p.weaponList)
        if (w && heldOnce_.insert(&w->gameObject()).second) progress_.Progress(now);
    if (int(p.weaponList.size()) != lastWeapons_) progress_.Progress(now);
    lastWeapons_ = int(p.weaponList.size());
    if (auto* stats = game::GameManager::GetManager<game::StatisticManager>(); stats && !bossKilled_)
        bossKilled_ = !stats->GetBossKeys().empty();

    game::LevelManager* level = game::LevelManager::Get();
    const game::RoomNode* room = level ? level->CurrentRoom() : nullptr;
    const std::vector<game::CreatureObject*> living = ShownEnemies();
    if (room == room_)
        for (const game::CreatureObject* c : living) met_.insert(c->netId());
    if (game::IsNetworkGuest()) {
        // A guest hears of no deaths: an enemy that lives no more was killed.
        if (int(living.size()) < lastLiving_) progress_.Progress(now);
        lastLiving_ = int(living.size());
    }
    // A map made again with the same rooms (a guest's copy replaced by the
    // host's next one, or the hub's map set anew) holds the same room under
    // a new address: that is no room change, however the copies' frames fall.
    std::string roomKey;
    if (room != room_ && room && level->Map()) {
        roomKey = fmt::format("{} {},{}", Layout(*level->Map()), room->pos.x, room->pos.y);
        if (room_ && roomKey == roomKey_) room_ = room;
    }
    if (room != room_) {
        roomKey_ = std::move(roomKey);
        if (game::IsNetworkGuest() && room_) record_.kills += int(met_.size()) - int(living.size());
        // A room left for none (the next level's scenes still loading, as a
        // guest can see for a frame) is still the one left when the next comes in.
        if (room_) roomLeft_ = fmt::format("{} with {} of {} enemies living", roomName_, living.size(), met_.size());
        room_ = room;
        clearGraph_.reset();
        bossSeen_ = false;
        if (room) {
            seen_.insert(room);
            roomName_ = RoomName();
            if (options_.player == 0) LogRoom(roomLeft_);  // one line for a pair on this machine
            roomLeft_.clear();
        }
        met_.clear();
        progress_.Progress(now);
        path_.clear();
        exitFrames_ = 0;
        using_ = nullptr;
        givenUp_.clear();
        fighter_.ForgetShots();
    }
    // After the room is brought up to date: a guest's copy of the map may
    // have been replaced since the last frame, taking the old room with it.
    if (game::IsNetworkGuest()) WatchBossRoom();
}

void AutoPlayer::End(Outcome outcome, std::string reason) {
    record_.outcome = outcome;
    // The level forgets its room once a dead player's run is over.
    record_.where = !place_.empty() ? place_
                    : room_ && game::LevelManager::Get() && game::LevelManager::Get()->CurrentRoom() ? RoomName()
                                                                                                  : roomName_;
    if (record_.where.empty()) record_.where = "no room";
    record_.reason = std::move(reason);
    phase_ = Phase::Ended;
    Stop();
    pad_->SetButton(Pad::X, false);
    Record();
}

bool AutoPlayer::ReachedTheEnd() const {
    return room_ && room_->type == game::RoomCategory::Rest && bossKilled_ && RoomIn(world_);
}

void AutoPlayer::LogRoom(const std::string& left) {
    game::LevelManager* level = game::LevelManager::Get();
    const game::LevelMap* map = level ? level->Map() : nullptr;
    engine::Log::Info("autoplay: room {}, map {}, left {}, at {:.0f} s", RoomName(),
                      map ? Layout(*map) : std::string("none"), left.empty() ? std::string("none") : left,
                      world_.time().unscaledTime);
}

void AutoPlayer::WatchBossRoom() {
    game::LevelManager* level = game::LevelManager::Get();
    if (bossKilled_ || !level || !room_ || room_->type != game::RoomCategory::Boss) return;
    game::CreatureObject* boss = BossDodge::Find(world_);
    if (boss && boss->IsAlive()) bossSeen_ = true;
    else if (bossSeen_ && !level->IsRoomLocked()) bossKilled_ = true;
}

std::string AutoPlayer::RoomName() const {
    game::LevelManager* level = game::LevelManager::Get();
    const game::RoomNode* room = level ? level->CurrentRoom() : nullptr;
    if (!room) return "no room";
    return fmt::format("{} ({}, {})", room->sceneName, room->pos.x, room->pos.y);
}

void AutoPlayer::Stop() { Fighter::Release(*pad_); }

void AutoPlayer::OnDead(game::CreatureDeadEvent& e) {
    if (!e.creature || e.creature->GetFaction() == game::Faction::Player) return;
    ++record_.kills;
    progress_.Progress(world_.time().unscaledTime);
}

void AutoPlayer::OnUnlock(game::UnlockRoomEvent&) { ++record_.roomsCleared; }

void AutoPlayer::PlayRoom(game::PlayerObject& p) {
    if (!RoomIn(world_)) {
        doing_ = "waiting for the room to come in";
        return Stop();
    }
    game::LevelManager* level = game::LevelManager::Get();
    const std::vector<game::CreatureObject*> enemies = LivingEnemies();
    if (!enemies.empty()) {
        doing_ = fmt::format("fighting {} enemies, the first {}", enemies.size(), enemies.front()->Key());
        path_.clear();
        // A melee weapon fights at arm's length.
        FightStyle style;
        style.keepAway = {5, 8};
        if (!dynamic_cast<game::RangedWeapon*>(p.CurrentWeapon())) style.keepAway = {0.6f, 1.4f};
        // A boss is fought from further off, and its big attacks are dodged.
        bossDodge_.Watch(BossDodge::Find(world_), &p);
        if (BossDodge::Find(world_)) {
            if (style.keepAway.first > 1) style.keepAway = {6, 9};
            style.dodgeWithin = 2.6f;
            style.shotMiss = 1.3f;
            style.shotSeconds = 1.0f;
            style.healBelow = 0.75f;
            style.evade = [this](game::PlayerObject& player) { return bossDodge_.Evade(player); };
        }
        fighter_.Drive(p, *pad_, fightFrame_++, enemies, EnemyShots(world_), style);
        return;
    }
    if (level->IsRoomLocked()) {
        doing_ = "waiting in the locked room for its next wave";
        return Stop();
    }
    if (ReachedTheEnd()) return End(Outcome::BossKilled, {});
    if (OpenMapOnce()) return;
    if (TakeCoins(p)) return;
    if (TakeLoot(p)) return;
    if (HealBeforeTheBoss(p)) return;
    LeaveRoom(p);
}

bool AutoPlayer::WalkTo(game::PlayerObject& p, Vector3 target, float within) {
    const Vector3 at = p.transform().position();
    if (Flat(at, target) <= within) {
        pad_->SetAxis(Pad::LeftStickX, 0);
        pad_->SetAxis(Pad::LeftStickY, 0);
        return false;
    }
    stillFrames_ = Flat(at, lastPos_) < 0.01f ? stillFrames_ + 1 : 0;
    lastPos_ = at;
    if (path_.empty() || Flat(pathEnd_, target) > 0.3f || ++pathAge_ > kReplanFrames || stillFrames_ > 30) {
        path_.clear();
        pathEnd_ = target;
        pathAge_ = 0;
        path_ = FindWay(at, target);
        if (stillFrames_ > 30) {
            // Stuck on something the grid does not know: a step aside first.
            const Vector3 side{float(frame_ % 2 ? 1 : -1), float(frame_ % 3 ? 1 : -1), 0};
            path_.insert(path_.begin(), at + side * 0.8f);
            stillFrames_ = 0;
        }
    }
    while (path_.size() > 1 && Flat(at, path_.front()) < 0.3f) path_.erase(path_.begin());
    Vector3 to = path_.front() - at;
    to.z = 0;
    const Vector3 m = to.normalized();
    pad_->SetAxis(Pad::LeftStickX, m.x);
    pad_->SetAxis(Pad::LeftStickY, m.y);
    return true;
}

std::vector<Vector3> AutoPlayer::FindWay(Vector3 from, Vector3 to) {
    engine::PathFinder* finder = engine::PathFinder::Active(world_);
    if (!finder) return {to};
    engine::Path found = finder->FindPath(from, to);
    // The finder's grid keeps a small clearance from obstacles, and a body
    // wider than that sticks between two of them: a way over nodes whose four
    // neighbours are walkable too is preferred, when there is one.
    const engine::GridGraph& g = finder->graph();
    if (!clearGraph_) {
        clearGraph_ = std::make_unique<engine::GridGraph>();
        clearGraph_->Reset(g.origin(), g.width(), g.height(), g.nodeSize());
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width(); ++x)
                clearGraph_->SetWalkable(x, y, g.IsWalkable(x, y) && g.IsWalkable(x - 1, y) && g.IsWalkable(x + 1, y) &&
                                                   g.IsWalkable(x, y - 1) && g.IsWalkable(x, y + 1));
        clearGraph_->RebuildRegions();
    }
    const auto start = clearGraph_->NearestWalkable({from.x, from.y}, 1.5f * g.nodeSize());
    const auto goal = clearGraph_->NearestWalkable({to.x, to.y}, 2.5f * g.nodeSize());
    if (start && goal && clearGraph_->RegionOf(*start) == clearGraph_->RegionOf(*goal)) {
        std::vector<Vector3> way;
        for (engine::Vector2Int n : clearGraph_->FindNodes(*start, *goal)) {
            const engine::Vector2 c = clearGraph_->NodeCenter(n);
            way.push_back({c.x, c.y, 0});
        }
        if (!way.empty()) {
            way.push_back(to);
            return way;
        }
    }
    if (found && !found.vectorPath.empty()) return found.vectorPath;
    return {to};
}

bool AutoPlayer::UseObject(game::PlayerObject& p, engine::GameObject& object, const void* interaction) {
    if (using_ != &object) using_ = &object, usingFrames_ = 0;
    if (++usingFrames_ > kGiveUpFrames) {
        givenUp_.insert(&object);
        return false;
    }
    const Vector3 spot = object.transform().position() + Vector3{0, -0.6f, 0};
    if (static_cast<const void*>(p.CurrentInteraction()) == interaction && usingFrames_ % 30 == 0) {
        // A tap: two frames down, then up.
        Stop();
        Tap(Pad::X, 2, 0);
        return true;
    }
    if (!WalkTo(p, spot, 0.2f)) Stop();
    return true;
}

bool AutoPlayer::TakeCoins(game::PlayerObject& p) {
    const Vector3 at = p.transform().position();
    game::IMagnetCoin* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    const auto& coins = game::CoinList::Current().coins;
    // The coin gone for is kept until it is taken or given up.
    for (game::IMagnetCoin* c : coins)
        if (c == using_ && !givenUp_.count(c)) nearest = c;
    if (!nearest)
        for (game::IMagnetCoin* c : coins)
            if (!givenUp_.count(c))
                if (const float d = Flat(c->Position(), at); d < best) best = d, nearest = c;
    if (!nearest) return false;
    if (using_ != nearest) using_ = nearest, usingFrames_ = 0;
    if (++usingFrames_ > kCoinGiveUpFrames) {
        givenUp_.insert(nearest);
        return true;
    }
    doing_ = "walking to a coin";
    WalkTo(p, nearest->Position(), 0.1f);
    return true;
}

bool AutoPlayer::TakeLoot(game::PlayerObject& p) {
    const Vector3 at = p.transform().position();
    engine::GameObject* best = nullptr;
    const void* bestUse = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    std::string what;
    auto consider = [&](engine::Component& c, const game::IInteraction* use, const char* kind) {
        engine::GameObject& go = c.gameObject();
        if (givenUp_.count(&go)) return;
        if (const float d = Flat(go.transform().position(), at); d < bestDistance)
            bestDistance = d, best = &go, bestUse = use, what = fmt::format("{} {}", kind, go.name());
    };
    for (game::TreasureChest* c : world_.FindObjectsOfType<game::TreasureChest>())
        if (c->isActiveAndEnabled() && !c->hadOpen && !c->IsEndInteraction()) consider(*c, c, "opening the chest");
    for (game::LootObject* l : world_.FindObjectsOfType<game::LootObject>()) {
        if (!l->isActiveAndEnabled() || l->IsEndInteraction()) continue;
        // A weapon once held was dropped for a better one: it stays where it
        // lies. Melee weapons are left too: this player fights from afar.
        if (auto* w = l->GetComponent<game::Weapon>(); w && (heldOnce_.count(&l->gameObject()) || !dynamic_cast<game::RangedWeapon*>(w)))
            continue;
        consider(*l, l, "taking");
    }
    for (game::SaleItem* s : world_.FindObjectsOfType<game::SaleItem>())
        if (s->isActiveAndEnabled() && !s->IsEndInteraction() && !s->IsSold() && s->Price() <= p.Coin()) {
            auto* w = s->GetComponent<game::Weapon>();
            if (!w || dynamic_cast<game::RangedWeapon*>(w)) consider(*s, s, "buying");
        }
    if (!best) return false;
    doing_ = what;
    UseObject(p, *best, bestUse);  // one given up is passed over from the next frame
    return true;
}

bool AutoPlayer::HealBeforeTheBoss(game::PlayerObject& p) {
    // A hurt player puts down its skill (a healing zone for most) and stands
    // in it a while before walking in to the boss; a skill still charging is
    // waited for, up to a bound.
    constexpr int kWaitBound = 30 * kFps, kStand = 5 * kFps;
    game::LevelManager* level = game::LevelManager::Get();
    game::RoomNode* next = NextRoom();
    if (!next || !level || !level->Map() || next != level->Map()->BossNode()) return false;
    if (healFrames_ >= kWaitBound || p.CurrentHp() >= p.HpMax() || !p.currentSkill) return false;
    ++healFrames_;
    Stop();
    doing_ = "healing before the boss";
    if (healStand_ > 0) {
        if (--healStand_ == 0) healFrames_ = kWaitBound;
        return true;
    }
    if (p.currentSkill->CanUse()) {
        pad_->SetAxis(Pad::LeftTrigger, healFrames_ % 4 < 2 ? 1.0f : 0.0f);
        healPressed_ = true;
    } else if (healPressed_) {
        healStand_ = kStand;  // it went down
    }
    return true;
}

bool AutoPlayer::OpenMapOnce() {
    // Opens the map (the tab window) with a tap of "Map", looks, closes it.
    if (mapStep_ >= kMapLooked) return false;
    doing_ = "looking at the map";
    Stop();
    ++mapStep_;
    if (mapStep_ == 1 || mapStep_ == 45) pad_->SetButton(Pad::Back, true);
    if (mapStep_ == 3 || mapStep_ == 47) pad_->SetButton(Pad::Back, false);
    if (mapStep_ == 44) {
        auto* ui = game::GameManager::GetManager<game::UIManager>();
        engine::GameObject* tab = ui ? ui->FindWindow(game::GlobalConstant::KeyUITab) : nullptr;
        if (!tab || !tab->activeInHierarchy()) engine::Log::Warning("autoplay: \"Map\" did not open the tab window");
    }
    if (mapStep_ == 70) mapStep_ = kMapLooked;
    return true;
}

game::RoomNode* AutoPlayer::NextRoom() {
    game::LevelManager* level = game::LevelManager::Get();
    game::LevelMap* map = level ? level->Map() : nullptr;
    game::RoomNode* here = level ? level->CurrentRoom() : nullptr;
    if (!map || !here) return nullptr;
    game::RoomNode* boss = map->BossNode();
    // The nearest room not yet seen, by the rooms between, the boss room last.
    // Rooms as near are taken in the order of their places, so two peers,
    // whose copies of the map may list the rooms apart, choose alike.
    std::optional<std::vector<game::RoomNode*>> way;
    auto before = [](const game::RoomNode& a, const game::RoomNode& b) {
        return std::pair(a.pos.x, a.pos.y) < std::pair(b.pos.x, b.pos.y);
    };
    for (const auto& r : map->nodes()) {
        if (r->IsVirtual || r.get() == boss || seen_.count(r.get())) continue;
        auto path = map->GetShortestPath(*here, *r, [&](const game::RoomNode& n) { return !n.IsVirtual && &n != boss; });
        if (!path || path->size() < 2) continue;
        if (!way || path->size() < way->size() || (path->size() == way->size() && before(*r, *way->back())))
            way = std::move(path);
    }
    if (!way && boss && here != boss)
        way = map->GetShortestPath(*here, *boss, [](const game::RoomNode& n) { return !n.IsVirtual; });
    return way && way->size() > 1 ? (*way)[1] : nullptr;
}

bool AutoPlayer::LeaveRoom(game::PlayerObject& p) {
    game::LevelManager* level = game::LevelManager::Get();
    game::RoomNode* here = level->CurrentRoom();
    game::RoomExitLocation side = game::RoomExitLocation::None;
    if (here->type == game::RoomCategory::Boss && bossKilled_) {
        side = game::RoomExitLocation::Top;  // on to the bridge
    } else if (game::RoomNode* next = NextRoom()) {
        side = game::RoomExit::GetLocationByDirection(next->pos - here->pos);
    }
    game::RoomExit* exit = nullptr;
    for (game::RoomExit* e : level->GetRoomExits())
        if (e->exitLocation == side && e->exitCollider) exit = e;
    if (!exit) {
        doing_ = side == game::RoomExitLocation::None ? "finding no room to go to"
                                                       : fmt::format("finding no exit on the {}", SideName(side));
        Stop();
        return false;
    }
    WalkOut(p, *exit);
    return true;
}

void AutoPlayer::WalkOut(game::PlayerObject& p, const game::RoomExit& exit) {
    const game::RoomExitLocation side = exit.exitLocation;
    const engine::Vector3Int in = game::RoomExit::GetInDirection(side);
    const engine::Vector2 doorway = exit.exitCollider->bounds().center();
    const Vector3 at = p.transform().position();
    doing_ = fmt::format("walking out on the {} (doorway at {:.1f}, {:.1f}; the player at {:.1f}, {:.1f})",
                         SideName(side), doorway.x, doorway.y, at.x, at.y);
    const Vector3 inside{doorway.x + in.x * 1.5f, doorway.y + in.y * 1.5f, 0};
    if (exitFrames_ == 0) {
        if (WalkTo(p, inside, 0.4f)) return;
        exitFrames_ = 1;
    }
    // In the doorway's mouth: straight out.
    pad_->SetAxis(Pad::LeftStickX, float(-in.x));
    pad_->SetAxis(Pad::LeftStickY, float(-in.y));
    if (++exitFrames_ > kPushFrames) exitFrames_ = 0, path_.clear();
}

}  // namespace autoplay
