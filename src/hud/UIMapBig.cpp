/*
 * Draws the level's map as cells under an axis rectangle and turns a chosen room into a load
 * request. A repaint event rebuilds the cells and hooks up their mouse signals; an update event
 * then sets the current room, the zoom and the looks. Mouse and menu input meet in SelectNode,
 * which tests whether the room can be reached, and end in LoadRoom, which asks in a popup before
 * it sends. The cursor is placed from selectPos, scale and the axis position together, so
 * UpdateSelect has to run after a change to them.
 */
#include "hud/UIMapBig.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/UILayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "frame/GameManager.h"
#include "frame/GlobalFunction.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/IUIManager.h"
#include "level/LevelMap.h"
#include "level/RoomExit.h"
#include "ui/UIPopupWindow.h"

namespace game {
namespace {

bool VisitedOnly(const RoomNode& n) { return n.HadLoad; }

void Play(const SoundClip& clip, float volume) {
    if (!clip) return;
    if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->PlayUISound(clip, volume, 1);
}

}  // namespace

float UIMapBig::ZoomFor(int minX, int maxX, int minY, int maxY) {
    // The tighter of the two fits wins, capped by kMaxScale. Rooms from x -2 to 5 and y 0 to 1
    // make 8 by 2 cells: 6/8 = 0.75, 4/2 = 2, so the zoom is 0.75. The + 1 counts both end cells
    // and keeps the divisor at 1 or more while min <= max.
    return std::min({kMaxScale, kCellsAcross / float(maxX - minX + 1), kCellsDown / float(maxY - minY + 1)});
}

RoomExitLocation UIMapBig::SideFacing(engine::Vector3Int before, engine::Vector3Int target) {
    // The difference points from the target back to the room before it, so the side found for it
    // has to be reversed. From (1, 0) to (1, 1) the difference is (0, -1), and the result is the
    // side opposite to that one.
    return RoomExit::GetContraryDirection(RoomExit::GetLocationByDirection(before - target));
}

void UIMapBig::Init() {
    UITabBase::Init();
    EventDispatcher& events = EventDispatcher::Instance();
    subscriptions_ = {events.AddListener(this, &UIMapBig::OnMapRepaint), events.AddListener(this, &UIMapBig::OnMapUpdate)};
    roomItem = world().FindTemplate("UI/UIMapRoomItem");
    corridorItem = world().FindTemplate("UI/UIMapCorridorItem");
    if (!roomItem || !corridorItem) engine::Log::Warning("UIMapBig: a cell template is missing; the map draws no such cells");
}

void UIMapBig::OnDestroy() {
    for (auto& s : subscriptions_) s = {};
}

bool UIMapBig::Usable() const { return map && !map->IsLock && currentRoom; }

void UIMapBig::OnEnable() {
    UITabBase::OnEnable();
    for (auto& ref : cells.roomItems)
        if (UIMapRoomItem* item = ref.get()) item->UpdateTip();
    // The cursor starts on the current room at each opening; a choice left from the last time is
    // dropped. Without a map or on a locked one there is no cursor.
    selectPos = currentRoom && map && !map->IsLock ? std::optional(currentRoom->pos) : std::nullopt;
    UpdateSelect();
    const double now = world().time().time;
    // Both the frame and its text hang on this one test, so a finished or expired challenge leaves
    // no old time behind.
    const bool running = task.Has() && !task.IsOver() && task.RemainTime(now) > 0;
    if (engine::GameObject* go = taskGO.get()) go->SetActive(running);
    if (timeText) timeText->SetText(running ? GlobalFunction::TimeToStringSpecial(task.RemainTime(now)) : std::string());
}

void UIMapBig::OnMapRepaint(const MapRepaintEvent& e) {
    task.Keep(e.task, world().time().time);
    // The rooms kept from the last update may belong to a dropped copy.
    map = e.map;
    // Looked up again by cell, because the old pointer belongs to the previous map. It is null if
    // no room was known or the new map has none there.
    currentRoom = map && currentCell_ ? map->GetNode(*currentCell_) : nullptr;
    engine::RectTransform* axis = axisTransform.get();
    if (!axis) return;
    axis->SetAnchoredPosition({0, 0});
    axis->gameObject().SetActive(e.map && !e.map->IsLock);
    cells.Rebuild(world(), *axis, e.map, unit, roomItem, corridorItem, true);
    // The listeners hold a checked reference and a cell position, not a raw page or node pointer,
    // so a signal that comes after the page is gone does nothing and one after a map change looks
    // the room up anew.
    engine::Ref<UIMapBig> self = engine::MakeRef(this);
    for (auto& ref : cells.roomItems) {
        UIMapRoomItem* item = ref.get();
        if (!item || !item->node) continue;
        const engine::Vector3Int pos = item->node->pos;
        item->OnMouseDown.AddListener([self, pos] {
            if (self) self->OnMouseDown(pos);
        });
        item->OnMouseEnter.AddListener([self, pos] {
            if (self) self->SelectNode(pos);
        });
        item->OnMouseExit.AddListener([self, pos] {
            if (self) self->CancelSelectNode(pos);
        });
    }
}

void UIMapBig::OnMapUpdate(const MapUpdateEvent& e) {
    map = e.map;
    currentRoom = e.currentRoom;
    // Stored before the early returns below, so the next repaint can find the room even when this
    // update draws nothing.
    currentCell_ = currentRoom ? std::optional(currentRoom->pos) : std::nullopt;
    engine::RectTransform* axis = axisTransform.get();
    if (!axis || !map) return;
    if (map->IsLock) {
        axis->gameObject().SetActive(false);
        return;
    }
    if (!currentRoom) {
        if (!notedNoRoom_) engine::Log::Info("UIMapBig: a map update without a current room; no room can be chosen");
        notedNoRoom_ = true;
        selectPos.reset();
    } else {
        notedNoRoom_ = false;
    }
    // The box starts at (0, 0) and only grows. With no shown room it stays one cell, and ZoomFor
    // still gets valid bounds.
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const auto& n : map->nodes()) {
        if (!n->HadExplored && !LevelMap::HadExplored) continue;
        minX = std::min(minX, n->pos.x);
        maxX = std::max(maxX, n->pos.x);
        minY = std::min(minY, n->pos.y);
        maxY = std::max(maxY, n->pos.y);
    }
    scale = ZoomFor(minX, maxX, minY, maxY);
    axis->transform().SetLocalScale({scale, scale, 1});
    if (engine::RectTransform* select = selectTransform.get()) select->transform().SetLocalScale({scale, scale, 1});
    // Moves the axis so that the middle of the box lies at its anchor. For x -2 to 5, scale 0.75
    // and unit 100 the offset is -112.5, which puts the outer cells at -262.5 and 262.5.
    axis->SetAnchoredPosition({-(float(minX + maxX) / 2) * scale * unit, -(float(minY + maxY) / 2) * scale * unit});
    UpdateSelect();
    cells.UpdateLooks(currentRoom);
}

void UIMapBig::UpdateSelect() {
    engine::RectTransform* select = selectTransform.get();
    if (!select) return;
    select->gameObject().SetActive(selectPos.has_value());
    if (!selectPos || !axisTransform) return;
    // The cursor frame sits beside the axis in the layout, not under it, so the axis offset and
    // the zoom have to be added by hand.
    const engine::Vector2 at = axisTransform->anchoredPosition();
    select->SetAnchoredPosition(
        {at.x + float(selectPos->x) * scale * unit, at.y + float(selectPos->y) * scale * unit});
}

bool UIMapBig::CanMove(const RoomNode* node) const {
    if (!node || !map || !currentRoom) return false;
    // The current room is let through even if it is not marked as loaded, so the cursor can rest
    // on it.
    if (!node->HadLoad && node != currentRoom) return false;
    return map->GetShortestPath(const_cast<RoomNode&>(*currentRoom), const_cast<RoomNode&>(*node), VisitedOnly)
        .has_value();
}

void UIMapBig::SelectNode(engine::Vector3Int pos) {
    if (!Usable()) return;
    const RoomNode* node = map->GetNode(pos);
    if (!CanMove(node)) return;
    Play(selectAudio, 1);
    selectPos = node->pos;
    UpdateSelect();
}

void UIMapBig::CancelSelectNode(engine::Vector3Int pos) {
    // The exit of one cell may arrive after the cursor has gone to another; the comparison keeps
    // that newer choice.
    if (selectPos != pos) return;
    selectPos.reset();
    UpdateSelect();
}

void UIMapBig::Step(engine::Vector3Int step) {
    if (!TimeControl(true) || !Usable()) return;
    if (!selectPos) selectPos = currentRoom->pos;
    const RoomNode* chosen = map->GetNode(*selectPos);
    if (!chosen) return;
    // Steps follow the chosen room's own connections. SelectNode then applies the visited and path
    // tests, so a step towards an unvisited room leaves the cursor where it is.
    if (std::find(chosen->connectDirs.begin(), chosen->connectDirs.end(), step) != chosen->connectDirs.end())
        SelectNode(*selectPos + step);
}

void UIMapBig::OnUIVertical(bool isPositive) {
    UITabBase::OnUIVertical(isPositive);
    Step(isPositive ? engine::Vector3Int{0, 1, 0} : engine::Vector3Int{0, -1, 0});
}

void UIMapBig::OnUIHorizontal(bool isPositive) {
    UITabBase::OnUIHorizontal(isPositive);
    Step(isPositive ? engine::Vector3Int{1, 0, 0} : engine::Vector3Int{-1, 0, 0});
}

void UIMapBig::OnUISubmit() {
    UITabBase::OnUISubmit();
    if (!TimeControl(true) || !Usable()) return;
    if (!selectPos) selectPos = currentRoom->pos;
    LoadRoom();
}

void UIMapBig::OnUICancel() {
    UITabBase::OnUICancel();
    Close();
}

void UIMapBig::OnMouseDown(engine::Vector3Int pos) {
    SelectNode(pos);
    // SelectNode leaves selectPos alone when it refuses a room, so this comparison keeps a press
    // on an unreachable cell from loading the room chosen before.
    if (selectPos == pos) LoadRoom();
}

void UIMapBig::LoadRoom() {
    if (!Usable() || !selectPos || *selectPos == currentRoom->pos) return;
    Play(clickAudio, 0.5f);
    IUIManager* ui = GameManager::GetManager<IUIManager>();
    if (!ui) return;
    const engine::Vector3Int target = *selectPos;
    engine::Ref<UIMapBig> self = engine::MakeRef(this);
    ui->OpenPopupWindow("menu_label_confirmTranslate", "", [self, target] {
        UIMapBig* page = self.get();
        // The popup may be answered much later, after the page, the map or the current room has
        // changed. Everything but the target cell is therefore read again here.
        if (!page || !page->Usable()) return;
        RoomNode* to = page->map->GetNode(target);
        std::optional<std::vector<RoomNode*>> path;
        if (to && to->HadLoad)
            path = page->map->GetShortestPath(const_cast<RoomNode&>(*page->currentRoom), *to, VisitedOnly);
        // A path of one room means the players already stand in the target; the step below also
        // needs a room before the last one.
        if (!path || path->size() < 2) {
            engine::Log::Info("UIMapBig: no way to ({}, {}) any more; nothing sent", target.x, target.y);
            return;
        }
        const RoomExitLocation side = SideFacing((*path)[path->size() - 2]->pos, target);
        if (IClientManager* client = IClientManager::Instance()) client->CmdLoadRoomNode(target, side);
        page->Close();
    }, 1);
}

namespace {

const engine::UILayoutRegistration bigMap("UI/UIMapBig", [](engine::UILayout& l) {
    auto* page = l.root().AddComponent<UIMapBig>();
    SetCloseClip(*page, l);
    page->axisTransform = l.FindRef<engine::RectTransform>("Frame/Axis");
    page->selectTransform = l.FindRef<engine::RectTransform>("Frame/Select");
    page->taskGO = l.FindObjectRef("Frame/Task");
    page->timeText = l.FindRef<engine::UIText>("Frame/Task/Text");
    const auto& data = l.Data("");
    auto& clips = page->world().Singleton<engine::AudioSystem>().clips();
    if (auto it = data.find("selectAudio"); it != data.end() && it->is_string()) page->selectAudio = clips.Find(it->get<std::string>());
    if (auto it = data.find("clickAudio"); it != data.end() && it->is_string()) page->clickAudio = clips.Find(it->get<std::string>());
    if (auto it = data.find("unit"); it != data.end() && it->is_number()) page->unit = it->get<float>();
});

}  // namespace
}  // namespace game
