#pragma once
// Page 0 of the tab window: the whole map of the level, zoomed so that every
// shown room fits, with the loot still lying in each room, and a cursor that
// walks along the connections onto rooms already visited. Choosing one and
// answering yes to "menu_label_confirmTranslate" asks the host to load it
// (IClientManager::CmdLoadRoomNode with the side through which the players
// enter); the host re-checks the request and stays the authority.

#include <array>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "frame/data/GameTypes.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/services/SFXManager.h"
#include "hud/UIMap.h"
#include "ui/UIBase.h"

namespace game {

class UIMapBig : public UITabBase {
public:
    // The box of shown rooms fits this many cells across and down; never magnified beyond kMaxScale.
    static constexpr float kCellsAcross = 6, kCellsDown = 4, kMaxScale = 1.5f;

    float unit = 100;
    engine::Ref<engine::RectTransform> axisTransform, selectTransform;
    engine::Ref<engine::GameObject> taskGO;
    engine::Ref<engine::UIText> timeText;
    SoundClip selectAudio, clickAudio;
    const engine::Template* roomItem = nullptr;
    const engine::Template* corridorItem = nullptr;
    MapCells cells;
    std::optional<engine::Vector3Int> selectPos;
    const LevelMap* map = nullptr;
    const RoomNode* currentRoom = nullptr;
    // The current room's cell, so that a map drawn anew (a guest's copy
    // replaced) finds its room in the new copy.
    std::optional<engine::Vector3Int> currentCell_;
    float scale = 1;
    MapTimeTask task;

    void Init() override;
    void OnEnable() override;
    void OnDestroy() override;

    void OnUIVertical(bool isPositive) override;
    void OnUIHorizontal(bool isPositive) override;
    void OnUISubmit() override;
    void OnUICancel() override;

    void OnMapRepaint(const MapRepaintEvent& e);
    void OnMapUpdate(const MapUpdateEvent& e);
    void UpdateSelect();
    void SelectNode(engine::Vector3Int pos);
    void CancelSelectNode(engine::Vector3Int pos);
    bool CanMove(const RoomNode* node) const;
    void LoadRoom();
    void OnMouseDown(engine::Vector3Int pos);

    // The zoom for the box of shown cells (which always holds (0, 0)).
    static float ZoomFor(int minX, int maxX, int minY, int maxY);
    // The side of the room before `target` on the path that faces the target.
    static RoomExitLocation SideFacing(engine::Vector3Int before, engine::Vector3Int target);

private:
    void Step(engine::Vector3Int step);
    // Nothing while the map is lost or no current room is known.
    bool Usable() const;
    std::array<EventDispatcher::Subscription, 2> subscriptions_;
    bool notedNoRoom_ = false;
};

}  // namespace game
