/*
 * Draws the level's rooms and corridors as cells on a mini-map and keeps the current room in its
 * middle. A repaint event has MapCells destroy and rebuild the cells from the LevelMap and stores
 * the timed task; later update events only refresh their looks and move the axis. The cells keep
 * plain pointers into the map, so they must be rebuilt before that map goes away. Visibility is
 * separate: game and room events hold or release close keys, and the map fades in when none is
 * held.
 */
#include "hud/UIMap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/UILayout.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITweens.h"
#include "frame/GameManager.h"
#include "frame/GlobalFunction.h"
#include "frame/ports/ILootManager.h"
#include "frame/ports/IUIManager.h"
#include "frame/services/CutsceneManager.h"
#include "level/LevelMap.h"
#include "loot/LootManager.h"

namespace game {
namespace {

// Each reason to hide the map has its own key, so one ending does not lift the other.
constexpr std::string_view kGameEnd = "GameEnd";
constexpr std::string_view kLockRoom = "LockRoom";

double GameNow(const engine::Component& c) { return c.world().time().time; }

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}

// LevelMap::HadExplored is one flag for the whole map: while it is set, cells show whether or not
// they were explored.
bool Explored(bool flag) { return flag || LevelMap::HadExplored; }

// A missing key or a value that is not a number reads as 0, so a malformed task cannot throw here.
float Number(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : 0.0f;
}

}  // namespace

bool CutsceneRunning() {
    const CutsceneManager* c = CutsceneManager::Instance();
    return c && c->IsCutSceneRunning();
}

// --- timed challenge --------------------------------------------------------------------------

void MapTimeTask::Keep(const Json* task, double now) {
    // Null, a value that is not an object and an empty object all mean that there is no task, and
    // drop the one held before.
    if (!task || !task->is_object() || task->empty()) {
        task_.reset();
        return;
    }
    task_ = *task;
    // The time of keeping is stored beside the copy, so the countdown runs on locally between
    // repaints.
    keptAt_ = now;
}

bool MapTimeTask::IsOver() const {
    // No task counts as over, while a task without a boolean IsOver counts as still running.
    if (!task_) return true;
    auto it = task_->find("IsOver");
    return it != task_->end() && it->is_boolean() && it->get<bool>();
}

float MapTimeTask::RemainTime(double now) const {
    if (!task_) return 0;
    // The times are subtracted as doubles before narrowing, which keeps fractions exact late in a
    // long session. A task kept at 100 with 30 seconds left has 17.5 at 112.5 and -5 at 135;
    // callers must expect the negative value.
    return Number(*task_, "RemainTime") - float(now - keptAt_);
}

float MapTimeTask::RemainRatio(double now) const {
    const float duration = task_ ? Number(*task_, "Duration") : 0;
    // A missing or zero Duration gives 0 instead of a division by zero, and Update then keeps the
    // timer hidden.
    return duration > 0 ? RemainTime(now) / duration : 0;
}

// --- room cell ---------------------------------------------------------------------------------

int UIMapRoomItem::TypeIconOf(int category) {
    // A category outside the table gives -1, which matches no index in UpdateInfo, so the cell
    // shows no type icon.
    return category >= 0 && category < int(kTypeIcon.size()) ? kTypeIcon[size_t(category)] : -1;
}

void UIMapRoomItem::Init(const RoomNode* n, bool tips) {
    node = n;
    hasTip = tips;
    // Until the first update names the current room, the one at the origin is drawn as current.
    UpdateInfo(n && n->pos == engine::Vector3Int{0, 0, 0});
}

void UIMapRoomItem::UpdateInfo(bool isIng) {
    if (!node) return;
    gameObject().SetActive(Explored(node->HadExplored));
    Show(ingFrame, isIng);
    // Exactly one of the three frames is on: the current room wins, and HadLoad decides between
    // the other two.
    Show(passedFrame, !isIng && node->HadLoad);
    Show(noPassFrame, !isIng && !node->HadLoad);
    const int icon = TypeIconOf(int(node->type));
    for (int i = 0; i < int(typeGos.size()); ++i) Show(typeGos[size_t(i)], i == icon);
    UpdateTip();
}

void UIMapRoomItem::UpdateTip() {
    std::vector<LootTipType> kinds;
    // If tips are off or the loot manager is not a LootManager, the list stays empty and the loop
    // below switches every place off.
    if (hasTip && node)
        if (auto* loot = dynamic_cast<LootManager*>(GameManager::GetManager<ILootManager>()))
            kinds = loot->GetLootTipTypes(node);
    for (size_t i = 0; i < tipImages.size(); ++i) {
        engine::UIImage* image = tipImages[i].get();
        if (!image) continue;
        // Kind i goes to place i. With two kinds and three places the third is hidden; kinds
        // beyond the last place are not shown.
        const bool on = hasTip && i < kinds.size();
        image->gameObject().SetActive(on);
        if (!on) continue;
        auto setting = std::find_if(tipSettings.begin(), tipSettings.end(),
                                    [&](const TipSetting& s) { return s.type == kinds[i]; });
        // The look is cleared when the kind has no setting or its sprite cannot be set, so the
        // icon from an earlier refresh does not stay behind.
        if (setting == tipSettings.end() || !image->SetLook(setting->sprite)) image->SetLook(std::shared_ptr<const engine::Look>{});
        // Comes after the look is set, because the native size is that of the current look.
        image->SetNativeSize();
    }
}

void UIMapRoomItem::OnPointerDown(engine::PointerEventData&) {
    if (OnMouseDown.listenerCount()) OnMouseDown.Invoke();
}
void UIMapRoomItem::OnPointerEnter(engine::PointerEventData&) {
    if (OnMouseEnter.listenerCount()) OnMouseEnter.Invoke();
}
void UIMapRoomItem::OnPointerExit(engine::PointerEventData&) {
    if (OnMouseExit.listenerCount()) OnMouseExit.Invoke();
}

// --- corridor cell -----------------------------------------------------------------------------

void UIMapCorridorItem::Init(const Corridor* c) {
    corridor = c;
    // One template serves both directions, and vertical corridors are turned by a quarter.
    if (c && c->dir == CorridorDirection::UpDown) transform().SetLocalEulerAngles({0, 0, 90});
    UpdateInfo();
}

void UIMapCorridorItem::UpdateInfo() {
    if (!corridor) return;
    gameObject().SetActive(Explored(corridor->HadExplored));
    Show(passedFrame, corridor->HadLoad);
    Show(noPassFrame, !corridor->HadLoad);
}

// --- the cells of one map ----------------------------------------------------------------------

void MapCells::Rebuild(engine::World& world, engine::RectTransform& axis, const LevelMap* levelMap, float unit,
                       const engine::Template* roomTemplate, const engine::Template* corridorTemplate, bool hasTip) {
    // A reference may already be empty if its cell was destroyed elsewhere, hence the check. Each
    // cell is switched off before Destroy, so it is out of sight whenever the removal takes
    // effect.
    for (auto it = roomItems.rbegin(); it != roomItems.rend(); ++it)
        if (UIMapRoomItem* item = it->get()) {
            item->gameObject().SetActive(false);
            world.Destroy(&item->gameObject());
        }
    roomItems.clear();
    for (auto it = corridors.rbegin(); it != corridors.rend(); ++it)
        if (UIMapCorridorItem* item = it->get()) {
            item->gameObject().SetActive(false);
            world.Destroy(&item->gameObject());
        }
    corridors.clear();
    // A null map is valid and leaves the axis without cells.
    if (!levelMap) return;
    auto place = [&](const engine::Template* t, engine::Vector3 at) -> engine::GameObject* {
        if (!t) return nullptr;
        engine::GameObject* go = world.Instantiate(*t, &axis.gameObject());
        // Cells sit at their grid position times unit in the axis's own space: with a unit of 50,
        // (2, -1) lands at (100, -50). Moving or scaling the axis carries them all along.
        if (engine::RectTransform* rt = engine::RectTransform::Of(*go)) rt->SetAnchoredPosition({at.x * unit, at.y * unit});
        return go;
    };
    for (const auto& c : levelMap->corridors())
        if (engine::GameObject* go = place(corridorTemplate, c->pos))
            if (auto* item = go->GetComponent<UIMapCorridorItem>()) {
                item->Init(c.get());
                corridors.push_back(engine::MakeRef(item));
            }
    for (const auto& n : levelMap->nodes())
        if (engine::GameObject* go = place(roomTemplate, engine::Vector3(float(n->pos.x), float(n->pos.y), float(n->pos.z))))
            if (auto* item = go->GetComponent<UIMapRoomItem>()) {
                item->Init(n.get(), hasTip);
                roomItems.push_back(engine::MakeRef(item));
            }
}

void MapCells::UpdateLooks(const RoomNode* current) {
    // Rooms are matched by pointer and not by position, so current must come from the same
    // LevelMap the cells were built from. With null, no room is marked as current.
    for (auto& ref : roomItems)
        if (UIMapRoomItem* item = ref.get()) item->UpdateInfo(current && item->node == current);
    for (auto& ref : corridors)
        if (UIMapCorridorItem* item = ref.get()) item->UpdateInfo();
}

// --- mini-map ----------------------------------------------------------------------------------

void UIMap::Awake() {
    EventDispatcher& events = EventDispatcher::Instance();
    subscriptions_ = {events.AddListener(this, &UIMap::OnGamePrepair), events.AddListener(this, &UIMap::OnGameEnd),
                      events.AddListener(this, &UIMap::OnLockRoom),    events.AddListener(this, &UIMap::OnUnlockRoom),
                      events.AddListener(this, &UIMap::OnMapRepaint),  events.AddListener(this, &UIMap::OnMapUpdate)};
    roomItem = world().FindTemplate("UI/UIMapRoomItem");
    corridorItem = world().FindTemplate("UI/UIMapCorridorItem");
    // Missing templates are not fatal, since Rebuild skips the cells it has no template for.
    if (!roomItem || !corridorItem) engine::Log::Warning("UIMap: a cell template is missing; the map draws no such cells");
    // Set before Close, whose fade would otherwise start from the layout's alpha and let the map
    // flash up. The map then waits under the GameEnd key until OnGamePrepair.
    if (engine::CanvasGroup* group = canvasGroup.get()) group->SetAlpha(0);
    Close(kGameEnd);
    Show(monumentTimeTip, false);
}

void UIMap::OnDestroy() {
    for (auto& s : subscriptions_) s = {};
    fade_.Kill();
}

void UIMap::Update() {
    const double now = GameNow(*this);
    // RemainRatio falls to 0 or below when time runs out, so the timer hides by itself even if no
    // event marks the task as over.
    const bool shown = monumentTimeTask.Has() && !monumentTimeTask.IsOver() && monumentTimeTask.RemainRatio(now) > 0;
    if (engine::GameObject* tip = monumentTimeTip.get(); tip && tip->activeSelf() != shown) tip->SetActive(shown);
    // Clamped because the remaining time goes below zero once the task has expired.
    if (monumentTimeTask.Has() && monumentTimeText)
        monumentTimeText->SetText(GlobalFunction::TimeToStringShort(std::max(0.0f, monumentTimeTask.RemainTime(now))));
}

void UIMap::Close(std::string_view key) {
    isClose.SetTrue(key);
    Fade(false);
}

void UIMap::Open(std::string_view key) {
    isClose.SetFalse(key);
    // Releasing one key is not enough: if the game ended in a locked room, the unlock removes
    // LockRoom but GameEnd still holds the map closed.
    if (!isClose.Value()) Fade(true);
}

void UIMap::Fade(bool in) {
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    // Input follows the target state at once, so a map that is still fading out no longer takes
    // clicks.
    group->SetBlocksRaycasts(in);
    group->SetInteractable(in);
    // The running fade is stopped first; otherwise two tweens could pull the alpha in opposite
    // directions when close and open follow quickly.
    fade_.Kill();
    fade_ = engine::Tweens::Fade(*group, in ? 1.0f : 0.0f, kFadeSeconds);
}

void UIMap::OnGamePrepair(const GamePrepairEvent&) { Open(kGameEnd); }
void UIMap::OnGameEnd(const GameEndEvent&) {
    Close(kGameEnd);
    // Without this the old challenge's timer would go on counting after the run.
    monumentTimeTask.Forget();
}
void UIMap::OnLockRoom(const LockRoomEvent&) { Close(kLockRoom); }
void UIMap::OnUnlockRoom(const UnlockRoomEvent&) { Open(kLockRoom); }

void UIMap::OnMapRepaint(const MapRepaintEvent& e) {
    engine::RectTransform* axis = axisTransform.get();
    if (!axis) return;
    // The axis returns to the origin, which agrees with Init marking the room there as current;
    // the next update moves it.
    axis->SetAnchoredPosition({0, 0});
    axis->gameObject().SetActive(e.map && !e.map->IsLock);
    // The last argument switches loot tips off for the mini-map's cells.
    cells.Rebuild(world(), *axis, e.map, unit, roomItem, corridorItem, false);
    monumentTimeTask.Keep(e.task, GameNow(*this));
}

void UIMap::OnMapUpdate(const MapUpdateEvent& e) {
    engine::RectTransform* axis = axisTransform.get();
    if (!axis || !e.map) return;
    if (e.map->IsLock) {
        axis->gameObject().SetActive(false);
        return;
    }
    if (engine::RectTransform* frame = map.get(); frame && mobliePoint) {
        // Whatever parent, offset or scale the frame had, each update puts it back under
        // mobliePoint, centred and at full size.
        frame->transform().SetParent(&mobliePoint->transform(), false);
        frame->SetAnchoredPosition({0, 0});
        frame->transform().SetLocalScale({1, 1, 1});
    }
    if (!e.currentRoom) {
        // A guest's copy of the map may not know the room yet: the cells
        // refresh with no current room and the map stays where it was.
        if (!notedNoRoom_) engine::Log::Info("UIMap: a map update without a current room; the map keeps its place");
        // Stops the message from being logged again on every update; a later update with a room
        // clears it, so a new gap is noted once more.
        notedNoRoom_ = true;
        cells.UpdateLooks(nullptr);
        return;
    }
    notedNoRoom_ = false;
    // Cell positions are inside the axis and shrink with its scale, while the axis's own position
    // is not, so the offset must include s.
    const float s = axis->transform().localScale().x;
    // The selection mark lies beside the axis and not under it, so it takes the scale by hand to
    // match the cells.
    if (engine::RectTransform* select = selectTransform.get()) select->transform().SetLocalScale({s, s, 1});
    const engine::Vector3Int cell = e.currentRoom->pos;
    const engine::Vector2 offset{float(cell.x) * s * unit, float(cell.y) * s * unit};
    // Moving the axis the opposite way brings the room to the middle. With cell (2, -1), unit 50
    // and s 0.5 the offset is (50, -25), the axis goes to (-50, 25), and the mark ends at (0, 0).
    axis->SetAnchoredPosition({-offset.x, -offset.y});
    if (engine::RectTransform* select = selectTransform.get())
        select->SetAnchoredPosition({axis->anchoredPosition().x + offset.x, axis->anchoredPosition().y + offset.y});
    cells.UpdateLooks(e.currentRoom);
}

void UIMap::OnPointerClick(engine::PointerEventData&) {
    if (CutsceneRunning()) return;
    IUIManager* ui = GameManager::GetManager<IUIManager>();
    if (!ui) return;
    // Opened before the event is raised, so that listeners that come with the window can hear the
    // selection.
    ui->OpenUIWindow("UITab");
    EventDispatcher::Instance().Raise(UITabSelectEvent(0));
}

// --- layouts -----------------------------------------------------------------------------------

namespace {

std::vector<TipSetting> TipSettingsOf(const nlohmann::ordered_json& data) {
    std::vector<TipSetting> out;
    auto it = data.find("tipSettings");
    if (it == data.end() || !it->is_array()) return out;
    for (const auto& row : *it) {
        // Rows that are not objects are skipped, and a missing or mistyped field keeps the
        // default. If a type appears twice, UpdateTip uses the first row.
        if (!row.is_object()) continue;
        TipSetting s;
        if (auto t = row.find("type"); t != row.end() && t->is_number_integer()) s.type = LootTipType(t->get<int>());
        if (auto p = row.find("sprite"); p != row.end() && p->is_string()) s.sprite = p->get<std::string>();
        out.push_back(std::move(s));
    }
    return out;
}

const engine::UILayoutRegistration roomCell("UI/UIMapRoomItem", [](engine::UILayout& l) {
    auto* item = l.root().AddComponent<UIMapRoomItem>();
    item->ingFrame = l.FindObjectRef("Ing");
    item->passedFrame = l.FindObjectRef("Passed");
    item->noPassFrame = l.FindObjectRef("NoPass");
    // A reference is added for every index, even if the layout lacks the element, so the position
    // in typeGos stays equal to the icon number that UpdateInfo compares.
    for (int i = 0; i < UIMapRoomItem::kTypeIcons; ++i) item->typeGos.push_back(l.FindObjectRef("Types/" + std::to_string(i)));
    for (int i = 0; i < UIMapRoomItem::kTipPlaces; ++i)
        item->tipImages.push_back(l.FindRef<engine::UIImage>("Tips/" + std::to_string(i)));
    item->tipSettings = TipSettingsOf(l.Data(""));
});

const engine::UILayoutRegistration corridorCell("UI/UIMapCorridorItem", [](engine::UILayout& l) {
    auto* item = l.root().AddComponent<UIMapCorridorItem>();
    item->passedFrame = l.FindObjectRef("Passed");
    item->noPassFrame = l.FindObjectRef("NoPass");
});

const engine::UILayoutRegistration miniMap("UI/UIMap", [](engine::UILayout& l) {
    auto* m = l.root().AddComponent<UIMap>();
    m->canvasGroup = l.FindRef<engine::CanvasGroup>("");
    m->mobliePoint = l.FindRef<engine::RectTransform>("MobliePoint");
    m->map = l.FindRef<engine::RectTransform>("MobliePoint/Map");
    m->axisTransform = l.FindRef<engine::RectTransform>("MobliePoint/Map/Axis");
    m->selectTransform = l.FindRef<engine::RectTransform>("MobliePoint/Map/Select");
    m->monumentTimeTip = l.FindObjectRef("MobliePoint/Timer");
    m->monumentTimeText = l.FindRef<engine::UIText>("MobliePoint/Timer/Text");
    const auto& data = l.Data("");
    // The layout may set its own cell spacing; without a number there, the component's default
    // stays.
    if (auto it = data.find("unit"); it != data.end() && it->is_number()) m->unit = it->get<float>();
});

}  // namespace
}  // namespace game
