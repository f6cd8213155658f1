#pragma once
// The mini-map at the top of the screen during a run, and the room and
// corridor cells it shares with the big map page. Every room and corridor of
// the level's map is a cell placed at its grid position times `unit`; the
// cells show while explored (or while the whole map is revealed), the
// current room sits in the middle of the frame, and a timed relic
// challenge's time left shows beside it. The map fades out while any hiding
// reason holds ("GameEnd", "LockRoom"). It reads no level flow: it rebuilds
// on MapRepaintEvent and refreshes on MapUpdateEvent, which a guest raises
// from its own copy of the map, so both peers draw the same cells.

#include <array>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"
#include "frame/MultiBool.h"
#include "frame/data/Json.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "hud/UsablePanels.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Template;
class UIImage;
class UIText;
class World;
}  // namespace engine

namespace game {

class Corridor;
class LevelMap;
class RoomNode;

// The level's timed relic challenge as the map events carry it (its saved
// form: "Duration", "RemainTime", "IsOver"), counted down on game time from
// the moment it was kept.
class MapTimeTask {
public:
    void Keep(const Json* task, double now);
    void Forget() { task_.reset(); }
    bool Has() const { return task_.has_value(); }
    bool IsOver() const;
    float RemainTime(double now) const;
    float RemainRatio(double now) const;

private:
    std::optional<Json> task_;
    double keptAt_ = 0;
};

// One room: its look (current, visited, not visited), its kind icon and, on
// the big map, icons of the loot still lying in it.
class UIMapRoomItem : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler {
public:
    // The kind icon (index into typeGos) of each RoomCategory; -1 for none.
    static constexpr std::array<int, 12> kTypeIcon{-1, 1, 4, 0, 2, 5, 3, 9, 7, 8, 5, 6};
    static constexpr int kTypeIcons = 10;  // Types/0..9 of the cell's layout
    static constexpr int kTipPlaces = 4;   // Tips/0..3
    // The icon of a room kind; -1 for Normal and for a kind outside the table.
    static int TypeIconOf(int category);

    engine::UIListeners<> OnMouseDown, OnMouseEnter, OnMouseExit;
    engine::Ref<engine::GameObject> ingFrame, noPassFrame, passedFrame;
    std::vector<engine::Ref<engine::GameObject>> typeGos;
    std::vector<engine::Ref<engine::UIImage>> tipImages;
    std::vector<TipSetting> tipSettings;
    const RoomNode* node = nullptr;
    bool hasTip = false;

    void Init(const RoomNode* node, bool hasTip);
    void UpdateInfo(bool isIng);
    void UpdateTip();

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
};

class UIMapCorridorItem : public engine::Component {
public:
    engine::Ref<engine::GameObject> noPassFrame, passedFrame;
    const Corridor* corridor = nullptr;

    void Init(const Corridor* corridor);
    void UpdateInfo();
};

// The cells of one map under an axis rectangle, rebuilt from a map: what
// the mini-map and the big map share.
struct MapCells {
    std::vector<engine::Ref<UIMapRoomItem>> roomItems;
    std::vector<engine::Ref<UIMapCorridorItem>> corridors;

    // Destroys the old cells (last first) and makes one per corridor, then
    // one per room, so rooms draw over corridors. Nothing is made without a
    // template or a map.
    void Rebuild(engine::World& world, engine::RectTransform& axis, const LevelMap* map, float unit,
                 const engine::Template* roomTemplate, const engine::Template* corridorTemplate, bool hasTip);
    // Every room cell with the current look on `current` only, every corridor.
    void UpdateLooks(const RoomNode* current);
};

class UIMap : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr float kFadeSeconds = 0.5f;  // game time

    float unit = 100;
    engine::Ref<engine::RectTransform> axisTransform, selectTransform, map, mobliePoint;
    engine::Ref<engine::GameObject> monumentTimeTip;
    engine::Ref<engine::UIText> monumentTimeText;
    const engine::Template* roomItem = nullptr;
    const engine::Template* corridorItem = nullptr;
    MapCells cells;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    MapTimeTask monumentTimeTask;
    MultiBool isClose;  // "GameEnd", "LockRoom"

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Close(std::string_view key);
    void Open(std::string_view key);

    void OnMapRepaint(const MapRepaintEvent& e);
    void OnMapUpdate(const MapUpdateEvent& e);
    // Opens the tab window on the map page (nothing during a cut-scene).
    void OnPointerClick(engine::PointerEventData& e) override;

    void OnGamePrepair(const GamePrepairEvent& e);
    void OnGameEnd(const GameEndEvent& e);
    void OnLockRoom(const LockRoomEvent& e);
    void OnUnlockRoom(const UnlockRoomEvent& e);

private:
    void Fade(bool in);
    std::array<EventDispatcher::Subscription, 6> subscriptions_;
    engine::Tween fade_;
    bool notedNoRoom_ = false;
};

// Whether a cut-scene is running now.
bool CutsceneRunning();

}  // namespace game
