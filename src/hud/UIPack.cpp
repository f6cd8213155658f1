/*
 * Runs the pack page, where up to two players move cursors over card slots, stats, the store and a
 * seller's offers, and pick cards up to move or swap them. Init builds the players' areas and
 * hooks up the mouse; OnEnable fills the player list and resets both cursors. Mouse signals and
 * menu actions end in HighlightItem and UISubmit. The shared state is kept per player:
 * highlightChild and highlightIndex are the cursor, selectChild and selectIndex the cell a card
 * was picked from. Changes to the buffs come back through UpdateView, which redraws the areas and
 * then the cursor frames.
 */
#include "hud/UIPack.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "creatures/BuffWeapon.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/UILayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/Controller.h"
#include "engine/input/InputManager.h"
#include "engine/input/InputPlayer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "frame/GameManager.h"
#include "frame/GlobalFunction.h"
#include "frame/LogicManager.h"
#include "frame/ports/INetworkManager.h"
#include "hud/UIPackAreas.h"
#include "hud/UIPackBuffShow.h"
#include "hud/UIPackCells.h"
#include "hud/UIPackItemBase.h"
#include "hud/UIPackSell.h"
#include "net/ClientManager.h"
#include "net/HBPlayer.h"
#include "player/Inventory.h"
#include "player/PlayerObject.h"
#include "ui/UIPopupWindow.h"

namespace game {
namespace {

constexpr float kAxisThreshold = 0.3f;
// Counted in real seconds, so the description also appears while game time is slowed or stopped.
constexpr float kInfoDelay = 0.5f;
// Far-off points given to MoveIn as the place a cursor comes from, one on each side, so that two
// players enter the seller's offers from opposite ends.
constexpr engine::Vector3 kSellLeft{-100000, 0, 0};
constexpr engine::Vector3 kSellRight{100000, 0, 0};

// A missing key and a value that is not a string both give an empty text, so a layout may leave
// out entries.
std::string TextOf(const nlohmann::ordered_json& data, const char* key) {
    auto it = data.find(key);
    return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

UIPackChild* AreaOf(engine::GameObject* go) { return go ? go->GetComponent<UIPackChild>() : nullptr; }

// The concrete area behind a page handle; none for another kind of area.
template <class T>
T* As(const engine::Ref<UIPackChild>& area) {
    // Casting an empty handle gives null too, so callers need a single test for a missing area and
    // for one of another type.
    return dynamic_cast<T*>(area.get());
}

// Each area redraws from its owner (player, store or seller).
void RefreshArea(UIPackChild* area) {
    // A null area fails all four casts and nothing happens, which lets UpdateView pass its handles
    // on without testing them.
    if (auto* slot = dynamic_cast<UIPackBuffSlot*>(area)) return slot->UpdateView();
    if (auto* info = dynamic_cast<UIPackPlayerInfo*>(area)) return info->UpdateView();
    if (auto* store = dynamic_cast<UIPackInventory*>(area)) return store->UpdateView();
    if (auto* sell = dynamic_cast<UIPackSellArea*>(area)) return sell->UpdateView();
}

const engine::UILayoutRegistration packLayout("UI/UIPack", [](engine::UILayout& l) {
    auto* pack = l.root().AddComponent<UIPack>();
    const auto& data = l.Data("");
    auto& clips = pack->world().Singleton<engine::AudioSystem>().clips();
    pack->highlightAudio = clips.Find(TextOf(data, "highlightAudio"));
    pack->selectAudio = clips.Find(TextOf(data, "selectAudio"));
    pack->cancelSelectAudio = clips.Find(TextOf(data, "cancelSelectAudio"));
    pack->uiBuffSlotPrefab = TextOf(data, "uiBuffSlotPrefab");
    pack->uiPlayerInfoPrefab = TextOf(data, "uiPlayerInfoPrefab");
    pack->uiWeaponBuffLevelUpPrefab = TextOf(data, "uiWeaponBuffLevelUpPrefab");
    // The seller's area and the store are part of the layout itself, while slots and stats are
    // made later from the prefab names. That is why Release destroys the latter and keeps the
    // former.
    pack->uiPackSellArea = engine::MakeRef(AreaOf(l.Find("SellArea")));
    pack->uiPackInventory = engine::MakeRef(AreaOf(l.Find("Store")));
    pack->emptyArea = l.FindObjectRef("EmptyArea");
    pack->playerOnePoint = l.FindObjectRef("PlayerOnePoint");
    pack->playerTwoPoint = l.FindObjectRef("PlayerTwoPoint");
    pack->highlightSign = {l.FindRef<engine::RectTransform>("HighlightSign1P"),
                           l.FindRef<engine::RectTransform>("HighlightSign2P")};
    pack->buffInfo = {l.FindRef<engine::RectTransform>("BuffInfo1P"), l.FindRef<engine::RectTransform>("BuffInfo2P")};
    // The picked cards are copies of the select sign; the page may give them another card view.
    const std::string signShow = TextOf(data, "selectShowPrefab");
    pack->selectSign = {l.FindRef<UIPackBuffItemBase>("SelectSign1P"), l.FindRef<UIPackBuffItemBase>("SelectSign2P")};
    for (const auto& sign : pack->selectSign)
        if (sign && !signShow.empty()) sign->showPrefab = signShow;
});

// --- geometry ------------------------------------------------------------------------------

// Moves a UI element so that its pivot lies on a world point, through its
// anchored position (so later layout passes keep it there).
void PlaceAtWorld(engine::RectTransform& rt, engine::Vector3 world) {
    engine::Transform* parentT = rt.transform().parent();
    engine::RectTransform* parent = parentT ? engine::RectTransform::Of(parentT->gameObject()) : nullptr;
    if (!parent) {
        rt.transform().SetPosition(world);
        return;
    }
    const engine::Vector3 local = parentT->InverseTransformPoint(world);
    const engine::Rect pr = parent->rect();
    // The point inside the parent from which the anchored position is measured: the anchors
    // blended by the pivot. With a parent rectangle from x -400, 800 wide, and both anchors at 0
    // it is -400, so a local x of 120 becomes an anchored x of 520. With both anchors at 0.5 it is
    // 0 and the anchored x stays 120.
    const engine::Vector2 ref{pr.x + (rt.anchorMin().x + (rt.anchorMax().x - rt.anchorMin().x) * rt.pivot().x) * pr.width,
                              pr.y + (rt.anchorMin().y + (rt.anchorMax().y - rt.anchorMin().y) * rt.pivot().y) * pr.height};
    rt.SetAnchoredPosition({local.x - ref.x, local.y - ref.y});
}

void ShiftX(engine::RectTransform& rt, float dx) {
    const engine::Vector2 a = rt.anchoredPosition();
    rt.SetAnchoredPosition({a.x + dx, a.y});
}

bool ActiveInHierarchy(const engine::RectTransform* rt) { return rt && rt->gameObject().activeInHierarchy(); }

// Falls back to the area's own position for index -1, an index past the end or an empty entry, so
// leaving an area has a starting point even when no cell is under the cursor.
engine::Vector3 CellPos(const UIPackChild& child, int index) {
    const std::vector<UIPackItemBase*> items = child.ItemList();
    if (index >= 0 && index < int(items.size()) && items[size_t(index)]) return items[size_t(index)]->WorldPos();
    return child.Pos();
}

UIPackItemBase* CellAt(const UIPackChild& child, int index) {
    const std::vector<UIPackItemBase*> items = child.ItemList();
    return index >= 0 && index < int(items.size()) ? items[size_t(index)] : nullptr;
}

// Out of the page and its hooks at once; the object goes at the end of the frame.
void DestroyAtOnce(engine::GameObject& go) {
    go.SetActive(false);
    // InitData makes new areas under the same anchor straight after Release. The old ones must
    // have left it by then, or both sets would be children until the frame ends.
    go.transform().SetParent(nullptr, false);
    go.world().Destroy(&go);
}

// A copy of a player's area template under the player's anchor, first or
// last of its children; none (logged when a template is named) without one.
UIPackChild* MakeArea(const std::string& prefab, engine::GameObject& anchor, bool first, const char* what) {
    if (prefab.empty()) return nullptr;
    const engine::Template* t = anchor.world().FindTemplate(prefab);
    if (!t) {
        engine::Log::Error("UIPack: no {} template '{}'", what, prefab);
        return nullptr;
    }
    engine::GameObject* go = anchor.world().Instantiate(*t, &anchor);
    if (first) go->transform().SetAsFirstSibling();
    else go->transform().SetAsLastSibling();
    return go->GetComponent<UIPackChild>();
}

bool IsSinglePlayer() {
    // With no network manager at all the game counts as single player.
    const INetworkManager* net = INetworkManager::Instance();
    return !net || net->IsSinglePlayer();
}

}  // namespace

// --- building ----------------------------------------------------------------------------------

void UIPack::Init() {
    UITabBase::Init();
    canvas = engine::MakeRef(gameObject().GetComponent<engine::UICanvas>());
    // The layout's x is kept because OnEnable overwrites it with 0 for a lone player and needs it
    // again for a pair.
    if (engine::GameObject* one = playerOnePoint.get())
        if (const engine::RectTransform* rt = engine::RectTransform::Of(*one)) playerOneX_ = rt->anchoredPosition().x;
    // Must come before MouseControlRegister, which can attach listeners only to areas that exist
    // by then.
    InitData(kPlayers);
    MouseControlRegister();
}

void UIPack::Release() {
    // Also runs before the first build, when the handles are still empty, so each step tests its
    // handle first.
    if (auto* sell = As<UIPackSellArea>(uiPackSellArea)) sell->Release();
    if (auto* store = As<UIPackInventory>(uiPackInventory)) store->Release();
    for (auto* list : {&uiPackBuffSlots, &uiPackPlayerInfos})
        for (auto& area : *list) {
            if (area) DestroyAtOnce(area->gameObject());
            area = {};
        }
    for (auto& sign : selectSign)
        if (UIPackBuffItemBase* s = sign.get()) s->Release();
    if (engine::GameObject* fx = uiWeaponBuffLevelUp.get()) DestroyAtOnce(*fx);
    uiWeaponBuffLevelUp = {};
    // The store outlives a rebuild. A listener left on it would be joined by a second one in the
    // next InitData, and one level-up would then start the effect twice.
    for (auto& [area, id] : levelUpListeners_)
        if (area) area->OnLevelUp.RemoveListener(id);
    levelUpListeners_.clear();
}

void UIPack::InitData(int playerCount) {
    Release();
    if (auto* sell = As<UIPackSellArea>(uiPackSellArea)) sell->Init();
    // Remembers the area together with the connection id, which Release needs to take the listener
    // off again.
    auto listenLevelUp = [this](UIPackChild& area) {
        engine::Ref<UIPack> self = engine::MakeRef(this);
        const engine::ConnectionId id = area.OnLevelUp.AddListener([self](BuffAddWeaponBuff* buff, engine::Vector3 pos) {
            if (self) self->LevelUp(buff, pos);
        });
        levelUpListeners_.emplace_back(engine::MakeRef(&area), id);
    };
    const std::array<engine::GameObject*, kPlayers> anchors{playerOnePoint.get(), playerTwoPoint.get()};
    for (int p = 0; p < kPlayers; ++p) {
        engine::GameObject* anchor = anchors[size_t(p)];
        if (!anchor) continue;
        // Slots go first under the anchor and stats last, whatever else the layout keeps there. An
        // anchor without a template for one of them still gets the other.
        if (UIPackChild* slot = MakeArea(uiBuffSlotPrefab, *anchor, true, "card slots")) {
            uiPackBuffSlots[size_t(p)] = engine::MakeRef(slot);
            if (auto* real = dynamic_cast<UIPackBuffSlot*>(slot)) real->Init(p);
            listenLevelUp(*slot);
        }
        if (UIPackChild* info = MakeArea(uiPlayerInfoPrefab, *anchor, false, "stats")) {
            uiPackPlayerInfos[size_t(p)] = engine::MakeRef(info);
            if (auto* real = dynamic_cast<UIPackPlayerInfo*>(info)) real->Init(p);
        }
    }
    for (auto& sign : selectSign)
        if (UIPackBuffItemBase* s = sign.get()) {
            s->Init();
            s->gameObject().SetActive(false);
        }
    if (anchors[0]) anchors[0]->SetActive(playerCount > 0);
    if (anchors[1]) anchors[1]->SetActive(playerCount > 1);
    if (UIPackChild* store = uiPackInventory.get()) {
        if (auto* real = dynamic_cast<UIPackInventory*>(store)) real->Init();
        listenLevelUp(*store);
    }
    // One effect object serves both players and the store. It stays hidden until LevelUp places
    // it.
    if (const engine::Template* t = uiWeaponBuffLevelUpPrefab.empty() ? nullptr : world().FindTemplate(uiWeaponBuffLevelUpPrefab)) {
        engine::GameObject* fx = world().Instantiate(*t, &gameObject());
        fx->transform().SetLocalScale({1, 1, 1});
        fx->SetActive(false);
        if (auto* show = fx->GetComponentInChildren<UIPackBuffShow>(true)) show->gameObject().SetActive(false);
        uiWeaponBuffLevelUp = engine::MakeRef(fx);
    }
    // Starts the page in its plain mode; it has to follow the slots' creation, since it also
    // switches their coin marks.
    SetSell(false);
}

// Entries may be null when a template or a layout object is absent, so callers must test them.
std::array<UIPackChild*, 6> UIPack::Areas() const {
    return {uiPackSellArea.get(),      uiPackBuffSlots[0].get(),   uiPackBuffSlots[1].get(),
            uiPackPlayerInfos[0].get(), uiPackPlayerInfos[1].get(), uiPackInventory.get()};
}

void UIPack::MouseControlRegister() {
    engine::Ref<UIPack> self = engine::MakeRef(this);
    for (UIPackChild* area : Areas()) {
        if (!area) continue;
        engine::Ref<UIPackChild> a = engine::MakeRef(area);
        area->OnMouseEnter.AddListener([self, a](int i) {
            if (self && a) self->OnItemEnter(a.get(), i);
        });
        // Leaving a cell deliberately changes nothing: the cursor stays on the last cell, as it
        // does with a pad.
        area->OnMouseExit.AddListener([](int) {});
        area->OnMouseDown.AddListener([self, a](int i) {
            if (self && a) self->OnItemDown(a.get(), i);
        });
        area->OnMouseUp.AddListener([self, a](int i, ClickType) {
            if (self && a) self->OnItemUp(a.get(), i);
        });
    }
}

// --- show and hide ----------------------------------------------------------------------------

void UIPack::OnEnable() {
    UITabBase::OnEnable();
    players.clear();
    // On one machine the page serves the players the logic manager knows. In a network game it
    // holds one record, for this client's own character, at index 0.
    if (IsSinglePlayer()) {
        if (auto* logic = GameManager::GetManager<LogicManager>()) players = logic->GetPlayers();
    } else if (ClientManager* client = ClientManager::Instance()) {
        players.push_back(std::make_shared<HBPlayer>(0, client->GetCharacter(), client->player()));
    }
    if (engine::GameObject* a = playerOnePoint.get()) a->SetActive(!players.empty());
    // A lone player's areas stand in the middle of the page, a pair's side by side.
    if (engine::GameObject* one = playerOnePoint.get())
        if (engine::RectTransform* rt = engine::RectTransform::Of(*one))
            rt->SetAnchoredPosition({players.size() > 1 ? playerOneX_ : 0.f, rt->anchoredPosition().y});
    if (engine::GameObject* a = playerTwoPoint.get()) a->SetActive(players.size() > 1);
    // Has to run before the handles are cleared, because it uses them to tell the area that its
    // cell is no longer picked.
    CancelSelectItem(0);
    CancelSelectItem(1);
    for (int p = 0; p < kPlayers; ++p) {
        highlightChild[size_t(p)] = {};
        highlightIndex[size_t(p)] = -1;
        selectChild[size_t(p)] = {};
        selectIndex[size_t(p)] = -1;
    }
    SetSell(false);
    // The cursors enter after both players' states were cleared; otherwise MoveIn would avoid
    // cells held at the last opening. No sound is played for this.
    MoveIn(0, uiPackBuffSlots[0].get(), kUpperLeft, false);
    if (players.size() > 1) MoveIn(1, uiPackBuffSlots[1].get(), kUpperLeft, false);
    // Entering the slots has just started the description timers. Stopping them keeps the page
    // free of panels until a cursor moves.
    HideBuffInfo(0);
    HideBuffInfo(1);
    isMouseDrag = {};

    viewSubscriptions_.clear();
    engine::Ref<UIPack> self = engine::MakeRef(this);
    auto refresh = [self] {
        if (self) self->UpdateView();
    };
    for (const auto& record : players) {
        // A record without a creature, or with one that is not a PlayerObject, is skipped; its
        // areas then get no refresh from buff changes of their own.
        auto* player = record ? dynamic_cast<PlayerObject*>(record->Creature()) : nullptr;
        if (!player) continue;
        engine::Ref<PlayerObject> owner = engine::MakeRef(player);
        const engine::ConnectionId id = player->OnBuffChange.Connect(refresh);
        viewSubscriptions_.push_back([owner, id] {
            if (owner) owner->OnBuffChange.Disconnect(id);
        });
    }
    auto* logic = GameManager::GetManager<LogicManager>();
    if (auto* store = logic ? dynamic_cast<Inventory*>(logic->GetInventory()) : nullptr) {
        const engine::ConnectionId id = store->OnBuffChange.Connect(refresh);
        viewSubscriptions_.push_back([store, id] {
            // The store may have been replaced by a loaded run meanwhile.
            auto* l = GameManager::GetManager<LogicManager>();
            // The captured pointer is raw, so it is compared with the current store first and
            // followed only on a match.
            if (l && l->GetInventory() == store) store->OnBuffChange.Disconnect(id);
        });
    }
    StartRoutine(UpdateViewCoroutine());
}

void UIPack::OnDisable() {
    UITabBase::OnDisable();
    // Undoes the connections made in OnEnable; without this each reopening would add another
    // refresh per change.
    for (auto& detach : viewSubscriptions_) detach();
    viewSubscriptions_.clear();
}

engine::Routine UIPack::UpdateViewCoroutine() {
    // The redraw waits a frame after opening, and the cursor frames are placed once more a frame
    // later, when the cells' positions reflect that redraw.
    co_await engine::NextFrame();
    UpdateView();
    co_await engine::NextFrame();
    UpdateHighlightSign();
}

// --- mouse --------------------------------------------------------------------------------------

int UIPack::GetMousePlayerIndex() const {
    // Mouse events carry no player, so the owner is the first player whose input holds a mouse
    // controller. If the second player has it, the result is 1 and clicks move the second cursor.
    // In a network game, or when nobody holds a mouse, it is 0.
    if (!IsSinglePlayer()) return 0;
    for (size_t i = 0; i < players.size(); ++i) {
        auto* record = dynamic_cast<HBPlayer*>(players[i].get());
        engine::InputPlayer* input = record ? record->Input() : nullptr;
        if (!input) continue;
        for (const engine::Controller* c : input->controllers())
            if (c && c->type() == engine::ControllerType::Mouse) return int(i);
    }
    return 0;
}

void UIPack::OnItemEnter(UIPackChild* child, int index) {
    const int p = GetMousePlayerIndex();
    // Hovering moves the cursor only while a card is picked, to show where it would land. Without
    // a pick the cursor waits for a press.
    if (!selectChild[size_t(p)]) return;
    if (CanHighlightChild(p, child) && CanHighlightItem(p, child, index)) HighlightItem(p, child, index, true);
}

void UIPack::OnItemDown(UIPackChild* child, int index) {
    const int p = GetMousePlayerIndex();
    const size_t q = size_t(p);
    if (highlightChild[q].get() != child || highlightIndex[q] != index) {
        if (CanHighlightChild(p, child) && CanHighlightItem(p, child, index)) HighlightItem(p, child, index, true);
        // The first press on an offer only moves the cursor there; a second press on the same
        // offer submits. In the other areas one press does both.
        if (child == uiPackSellArea.get()) return;
    }
    // Tested again because the highlight above may have been refused, for example on a cell the
    // other player holds. Submitting then would act on the old cell.
    if (highlightChild[q].get() == child && highlightIndex[q] == index) UISubmit(p);
    isMouseDrag[q] = true;
}

void UIPack::OnItemUp(UIPackChild*, int) {
    const int p = GetMousePlayerIndex();
    const size_t q = size_t(p);
    UIPackChild* cursor = highlightChild[q].get();
    // Ends a drag. Pressing a card picked it and hovering moved the cursor, so the release submits
    // a second time and puts the card down. If the press itself already put a card down, there is
    // no pick left and neither branch runs.
    if (selectChild[q] && cursor && cursor->CanPutIndex(highlightIndex[q])) {
        UISubmit(p);
    } else if (UIPackChild* from = selectChild[q].get()) {
        // Read before the cancel, which resets selectIndex to -1. The cursor then goes back to the
        // cell the card came from.
        const int s = selectIndex[q];
        engine::Ref<UIPackChild> keep = engine::MakeRef(from);
        CancelSelectItem(p);
        if (keep && CanHighlightChild(p, keep.get()) && CanHighlightItem(p, keep.get(), s))
            HighlightItem(p, keep.get(), s, true);
    }
    isMouseDrag[q] = false;
}

void UIPack::OnPointerUp(engine::PointerEventData&) {
    const int p = GetMousePlayerIndex();
    // A release over the page itself, not over a cell, drops the pick without moving a card.
    if (selectChild[size_t(p)]) CancelSelectItem(p);
}

void UIPack::Update() {
    engine::UICanvas* c = canvas.get();
    if (!c) return;
    for (int p = 0; p < kPlayers; ++p) {
        const size_t q = size_t(p);
        UIPackBuffItemBase* sign = selectSign[q].get();
        // The sign follows the pointer only during a mouse drag; with a pad UpdateHighlightSign
        // puts it on the cursor's cell.
        if (!isMouseDrag[q] || !selectChild[q] || !sign) continue;
        // The mouse point on the page canvas's rectangle, as a world point.
        engine::UICanvas& root = c->rootCanvas();
        auto* rootRect = engine::RectTransform::Of(root.gameObject());
        if (!rootRect) continue;
        const engine::Vector2 cp = root.ScreenToCanvas(world().Singleton<engine::InputManager>().mousePosition());
        const engine::Rect r = rootRect->rect();
        // The canvas point is shifted by the rectangle's origin to get local coordinates: in a
        // rectangle starting at x -960, canvas x 960 is local 0.
        if (auto* rt = engine::RectTransform::Of(sign->gameObject()))
            PlaceAtWorld(*rt, root.transform().TransformPoint({cp.x + r.x, cp.y + r.y, 0}));
    }
}

// --- menu actions -------------------------------------------------------------------------------

namespace {
// A player's record decides when there is one, even if its input is null. The input manager's
// player of the same number is used only when the list has no such HBPlayer.
engine::InputPlayer* InputOf(const std::vector<std::shared_ptr<IHBPlayer>>& players, int p) {
    if (p < int(players.size()))
        if (auto* record = dynamic_cast<HBPlayer*>(players[size_t(p)].get())) return record->Input();
    engine::World* w = engine::World::Current();
    return w ? w->Singleton<engine::InputManager>().GetPlayer(p) : nullptr;
}
}  // namespace

void UIPack::OnUIHorizontal(bool isPositive) {
    UITabBase::OnUIHorizontal(isPositive);
    StepPlayers("UIHorizontal", false, isPositive);
}

void UIPack::OnUIVertical(bool isPositive) {
    UITabBase::OnUIVertical(isPositive);
    StepPlayers("UIVertical", true, isPositive);
}

void UIPack::StepPlayers(const char* axis, bool vertical, bool isPositive) {
    // Each player whose own stick is pushed steps, throttled by their own clock.
    for (int p = 0; p < kPlayers; ++p) {
        // The first player is served even with an empty list, the second only when a second record
        // exists.
        if (p > 0 && players.size() <= size_t(p)) break;
        engine::InputPlayer* in = InputOf(players, p);
        // The order matters: TimeControl is asked last, so a stick at rest or at no more than the
        // threshold does not touch that player's clock. The axis value decides who steps, while
        // the direction comes from the menu action.
        if (!in || std::fabs(in->GetAxis(axis)) <= kAxisThreshold || !TimeControl(p == 0)) continue;
        Step(p, vertical, isPositive);
    }
}

void UIPack::OnUISubmit() {
    UITabBase::OnUISubmit();
    // The action does not say who pressed, so each player's own button is asked. The lower bound
    // of 1 keeps the first player working with an empty list.
    for (int p = 0; p < kPlayers && p < std::max<int>(1, int(players.size())); ++p)
        if (engine::InputPlayer* in = InputOf(players, p); in && in->GetButtonUp("UISubmit")) UISubmit(p);
}

void UIPack::OnUICancel() {
    UITabBase::OnUICancel();
    for (int p = 0; p < kPlayers && p < std::max<int>(1, int(players.size())); ++p)
        if (engine::InputPlayer* in = InputOf(players, p); in && in->GetButtonUp("UICancel")) UICancel(p);
}

// Direct entry for one player, without the stick threshold and the throttling of StepPlayers.
void UIPack::UIHorizontal(int playerIndex, bool isPositive) { Step(playerIndex, false, isPositive); }
void UIPack::UIVertical(int playerIndex, bool isPositive) { Step(playerIndex, true, isPositive); }

void UIPack::Step(int playerIndex, bool vertical, bool isPositive) {
    const size_t q = size_t(playerIndex);
    UIPackChild* area = highlightChild[q].get();
    if (!area) return MoveIn(playerIndex, uiPackBuffSlots[q].get(), kUpperLeft, true);
    int index = highlightIndex[q];
    // A cell held by the other player is stepped over; the bound stops an
    // area that answers cells in a circle.
    for (size_t guard = area->ItemList().size() + 1; guard > 0; --guard) {
        index = vertical ? area->VerticalMove(index, isPositive) : area->HorizontalMove(index, isPositive);
        if (index == -1 || CanHighlightItem(playerIndex, area, index)) break;
    }
    // An answer of -1 and a search that ran out of tries are treated alike: the cursor leaves the
    // area, starting from the cell it was on and not from the last one tried.
    if (index != -1 && CanHighlightItem(playerIndex, area, index)) return HighlightItem(playerIndex, area, index, true);
    const Direction out = vertical ? (isPositive ? Direction::Up : Direction::Down)
                                   : (isPositive ? Direction::Right : Direction::Left);
    MoveOut(playerIndex, area, CellPos(*area, highlightIndex[q]), out);
}

// --- leaving and entering areas -----------------------------------------------------------------

void UIPack::MoveOut(int playerIndex, UIPackChild* child, engine::Vector3 pos, Direction dir) {
    const size_t q = size_t(playerIndex);
    UIPackChild* sell = uiPackSellArea.get();
    UIPackChild* slots = uiPackBuffSlots[q].get();
    UIPackChild* info = uiPackPlayerInfos[q].get();
    UIPackChild* store = uiPackInventory.get();
    // Stays the current area for directions with no neighbour. The links are not symmetric: down
    // leads from both slots and stats to the store, but up from the store leads to the slots.
    UIPackChild* wanted = child;
    if (child == sell) {
        if (dir == Direction::Down) wanted = slots;
    } else if (child == slots) {
        if (dir == Direction::Up) wanted = sell;
        else if (dir == Direction::Down) wanted = store;
        else if (dir == Direction::Right) wanted = info;
    } else if (child == info) {
        if (dir == Direction::Up) wanted = sell;
        else if (dir == Direction::Down) wanted = store;
        else if (dir == Direction::Left) wanted = slots;
    } else if (child == store) {
        if (dir == Direction::Up) wanted = slots;
    }
    // A neighbour may be closed, such as the seller's area when hidden or while a card is picked.
    // The cursor then enters its own area again, which chooses a cell for the old position.
    if (!CanHighlightChild(playerIndex, wanted)) wanted = child;
    MoveIn(playerIndex, wanted, pos, true);
}

void UIPack::MoveIn(int playerIndex, UIPackChild* child, engine::Vector3 pos, bool playSound) {
    if (!child) return;
    const size_t other = size_t(1 - playerIndex);
    // The other player's cursor and picked cell are passed as cells to avoid, or -1 when they lie
    // in another area. HighlightItem still checks the answer.
    const int except1 = highlightChild[other].get() == child ? highlightIndex[other] : -1;
    const int except2 = selectChild[other].get() == child ? selectIndex[other] : -1;
    HighlightItem(playerIndex, child, child->MoveIn(pos, except1, except2), playSound);
}

// --- cursor rules -----------------------------------------------------------------------------------

bool UIPack::IsOtherPlayersArea(int playerIndex, const UIPackChild* child) const {
    const size_t other = size_t(1 - playerIndex);
    return child && (child == uiPackBuffSlots[other].get() || child == uiPackPlayerInfos[other].get());
}

bool UIPack::IsPlayerArea(const UIPackChild* child) const {
    return child && (child == uiPackPlayerInfos[0].get() || child == uiPackPlayerInfos[1].get());
}

bool UIPack::CanHighlightChild(int playerIndex, const UIPackChild* child) const {
    if (!child || !child->isActiveAndEnabled()) return false;
    if (IsOtherPlayersArea(playerIndex, child)) return false;
    // While a card is picked, the offers and the stats are closed to the cursor, which leaves the
    // player's own slots and the store as places to put it.
    if (selectChild[size_t(playerIndex)] && (child == uiPackSellArea.get() || IsPlayerArea(child))) return false;
    return true;
}

bool UIPack::CanHighlightItem(int playerIndex, const UIPackChild* child, int index) const {
    if (!child) return false;
    const size_t other = size_t(1 - playerIndex);
    // Keeps two cursors off one cell, and a cursor off the cell the other player is carrying a
    // card from. The player's own picked cell stays open, so a card can be put back. The area has
    // the last word.
    if (highlightChild[other].get() == child && highlightIndex[other] == index) return false;
    if (selectChild[other].get() == child && selectIndex[other] == index) return false;
    return child->CanHighlight(index);
}

void UIPack::HighlightItem(int playerIndex, UIPackChild* child, int index, bool playSound) {
    // A refused cell leaves the old cursor untouched, since nothing has been changed yet.
    if (!CanHighlightItem(playerIndex, child, index)) {
        engine::Log::Error("玩家{}无法高亮这个{} ({}) 的位置{}", playerIndex, child ? child->gameObject().name() : "null",
                           "UIPackChild", index);
        return;
    }
    const size_t q = size_t(playerIndex);
    // The old cell is switched off before the new one is lit, so highlighting the same cell again
    // leaves it lit.
    if (UIPackChild* old = highlightChild[q].get(); old && highlightIndex[q] != -1) old->CancelHighlight(highlightIndex[q]);
    highlightChild[q] = engine::MakeRef(child);
    highlightIndex[q] = index;
    child->HighlightIndex(index);
    if (playSound) PlaySound(highlightAudio);
    UpdateHighlightSign();
    ShowBuffInfo(playerIndex);
}

void UIPack::CancelHighlightItem(int playerIndex, UIPackChild* child, int index) {
    const size_t q = size_t(playerIndex);
    // The cursor is forgotten only if it is still on this cell; the cell's own mark and the
    // player's description go in either case.
    if (highlightChild[q].get() == child && highlightIndex[q] == index) {
        highlightChild[q] = {};
        highlightIndex[q] = -1;
    }
    if (child) child->CancelHighlight(index);
    UpdateHighlightSign();
    HideBuffInfo(playerIndex);
}

// --- submit, cancel and picking ---------------------------------------------------------------------

void UIPack::UISubmit(int playerIndex) {
    const size_t q = size_t(playerIndex);
    UIPackChild* target = highlightChild[q].get();
    // Without a cursor the submit only brings one in, on the slots.
    if (!target) return MoveIn(playerIndex, uiPackBuffSlots[q].get(), kUpperLeft, true);
    const int i = highlightIndex[q];
    UIPackChild* from = selectChild[q].get();
    if (!from) {
        // Without a pick, a cell that allows it has its card picked up; otherwise the area handles
        // the submit itself, which is how an offer reacts.
        if (target->CanSelectIndex(i)) SelectItem(playerIndex, target, i);
        else target->Submit(*this, playerIndex, i);
        return;
    }
    // A refused target keeps the card picked, so the player can try another cell.
    if (!target->CanPutIndex(i)) return;
    const int s = selectIndex[q];
    // Putting a card on its own cell only ends the pick. Otherwise the two cells swap: with A
    // picked from slot 2 and B in store cell 5, B is removed, A is removed, A goes to 5 and B to
    // 2. An empty target makes it a plain move. The shared pointers keep both cards alive while
    // they are in neither area.
    if (target != from || i != s) {
        // On a guest each step is a request the host carries out in this order.
        std::shared_ptr<BuffAddWeaponBuff> d = target->GetBuff(i);
        if (d) target->RemoveBuff(*d);
        if (std::shared_ptr<BuffAddWeaponBuff> e = from->GetBuff(s)) {
            from->RemoveBuff(*e);
            target->AddBuff(e, i);
        }
        if (d) from->AddBuff(d, s);
    }
    UpdateView();
    CancelSelectItem(playerIndex);
}

void UIPack::UICancel(int playerIndex) {
    // Cancel works in two stages: with a card picked it drops the pick, and the next cancel closes
    // the page.
    if (!selectChild[size_t(playerIndex)]) return Close();
    CancelSelectItem(playerIndex);
}

void UIPack::SelectItem(int playerIndex, UIPackChild* child, int index) {
    if (!child) return;
    const size_t q = size_t(playerIndex);
    selectChild[q] = engine::MakeRef(child);
    selectIndex[q] = index;
    child->SelectItem(index);
    // The sign is a copy drawn over the page. The card itself stays in its area until UISubmit
    // moves it, so dropping the pick needs no change to the data.
    if (UIPackBuffItemBase* sign = selectSign[q].get()) {
        sign->gameObject().SetActive(true);
        if (auto* rt = engine::RectTransform::Of(sign->gameObject())) PlaceAtWorld(*rt, CellPos(*child, index));
        const std::shared_ptr<BuffAddWeaponBuff> card = child->GetBuff(index);
        sign->UpdateView(card.get(), false);
    }
    // Also stops a description that is still waiting for its delay, so none opens over the carried
    // card at that moment.
    HideBuffInfo(playerIndex);
    PlaySound(selectAudio);
}

void UIPack::CancelSelectItem(int playerIndex) {
    const size_t q = size_t(playerIndex);
    // Also called with nothing picked, as OnEnable does; the area is told only when there is a
    // cell to release.
    if (UIPackChild* from = selectChild[q].get(); from && selectIndex[q] != -1) from->CancelSelectItem(selectIndex[q]);
    selectChild[q] = {};
    selectIndex[q] = -1;
    if (UIPackBuffItemBase* sign = selectSign[q].get()) sign->gameObject().SetActive(false);
    // Restarts the description for the cell under the cursor, which SelectItem had hidden.
    ShowBuffInfo(playerIndex);
    PlaySound(cancelSelectAudio);
}

// --- cursor frames ---------------------------------------------------------------------------------

void UIPack::UpdateHighlightSign() {
    for (int p = 0; p < kPlayers; ++p) {
        const size_t q = size_t(p);
        engine::RectTransform* frame = highlightSign[q].get();
        UIPackChild* area = highlightChild[q].get();
        // The frame's visibility follows the area, its place the cell. If the area has no cell at
        // that index, the frame stays where it was.
        if (frame) frame->gameObject().SetActive(area != nullptr);
        UIPackItemBase* cell = area ? CellAt(*area, highlightIndex[q]) : nullptr;
        if (!cell) continue;
        const engine::Vector3 pos = cell->WorldPos();
        if (frame) {
            PlaceAtWorld(*frame, pos);
            // The ring goes round the whole cell: square cards and the taller offers alike.
            if (const engine::RectTransform* rt = cell->rectTransform.get()) frame->SetSize({rt->width(), rt->height()});
        }
        // During a mouse drag this puts the sign on the cell for the moment; the next Update
        // returns it to the pointer.
        if (UIPackBuffItemBase* sign = selectSign[q].get(); sign && sign->isActiveAndEnabled())
            if (auto* rt = engine::RectTransform::Of(sign->gameObject())) PlaceAtWorld(*rt, pos);
    }
}

// --- description panels ------------------------------------------------------------------------------

void UIPack::ShowBuffInfo(int playerIndex) {
    const size_t q = size_t(playerIndex);
    if (!highlightChild[q]) return;
    // Stops the timer of the cell before, so running quickly across several cells opens a
    // description only for the one the cursor rests on.
    HideBuffInfo(playerIndex);
    stopCoroutineAction[q] =
        GlobalFunction::StartRoutine(ShowBuffInfoCoroutine(playerIndex, highlightChild[q], highlightIndex[q]), false);
}

engine::Routine UIPack::ShowBuffInfoCoroutine(int playerIndex, engine::Ref<UIPackChild> child, int index) {
    engine::Ref<UIPack> self = engine::MakeRef(this);
    co_await engine::WaitForSecondsRealtime(kInfoDelay);
    // The page or the area may have been destroyed during the wait, so both are tested before use.
    if (!self || !child) co_return;
    // The card is read after the delay, not before: a cell emptied in the meantime opens no panel.
    const std::shared_ptr<BuffAddWeaponBuff> buff = child->GetBuff(index);
    if (!buff) co_return;
    const size_t q = size_t(playerIndex);
    engine::RectTransform* panel = buffInfo[q].get();
    UIPackItemBase* cell = CellAt(*child, index);
    if (!panel || !cell) co_return;
    const engine::Vector3 pos = cell->GetBuffInfoPos(*panel);
    if (auto* info = panel->GetComponent<UIPackBuffInfo>()) info->UpdateView(*buff, pos);
    // Kept as the wanted place, so FixInfoPos can start from it again whenever either panel
    // changes.
    infoOriginPos[q] = pos;
    panel->gameObject().SetActive(true);
    FixInfoPos();
}

void UIPack::HideBuffInfo(int playerIndex) {
    const size_t q = size_t(playerIndex);
    // The stored action is emptied before it is called, so a timer is stopped at most once.
    if (auto stop = std::exchange(stopCoroutineAction[q], {})) stop();
    if (engine::RectTransform* panel = buffInfo[q].get()) panel->gameObject().SetActive(false);
    // The other panel may have been pushed aside for this one and can now go back to its own
    // place.
    FixInfoPos();
}

void UIPack::FixInfoPos() {
    engine::RectTransform* a = buffInfo[0].get();
    engine::RectTransform* b = buffInfo[1].get();
    // Both panels start from their wanted places on each call, so the shifts below do not add up
    // over repeated calls.
    if (a) PlaceAtWorld(*a, infoOriginPos[0]);
    if (b) PlaceAtWorld(*b, infoOriginPos[1]);
    if (!a || !b) return;
    const float dy = std::fabs(a->anchoredPosition().y - b->anchoredPosition().y);
    const float h = (a->height() + b->height()) * 0.5f;
    const float minDis = (a->width() + b->width()) * 0.5f;
    const bool sameLevel = dy < h;
    engine::RectTransform* first = a;
    engine::RectTransform* second = b;
    const float dx = std::fabs(a->anchoredPosition().x - b->anchoredPosition().x);
    // Overlapping panels are pushed apart by half the missing distance each. Two panels 300 wide
    // at x 400 and 500 need 300 but have 100, so they move 100 each, to 300 and 600. Panels at
    // different heights may share the same x.
    if (sameLevel && ActiveInHierarchy(a) && ActiveInHierarchy(b) && dx < minDis) {
        if (b->anchoredPosition().x < a->anchoredPosition().x) std::swap(first, second);
        ShiftX(*first, -(minDis - dx) * 0.5f);
        ShiftX(*second, (minDis - dx) * 0.5f);
    }
    // One call tests the first panel at the left edge and the second at the right. The call with
    // the panels exchanged covers the other two cases.
    FixInfoPosBorder(sameLevel, minDis, first, second);
    FixInfoPosBorder(sameLevel, minDis, second, first);
}

void UIPack::FixInfoPosBorder(bool isSameLevel, float minDis, engine::RectTransform* rt1, engine::RectTransform* rt2) {
    if (!rt1 || !rt2) return;
    {
        const float x1 = rt1->anchoredPosition().x, w1 = rt1->width(), x2 = rt2->anchoredPosition().x;
        // Keeps a full panel width from the left edge. At x 200 with width 300 the panel moves 100
        // to x 300.
        if (ActiveInHierarchy(rt1) && x1 - w1 < 0) {
            const float shift = w1 - x1;
            ShiftX(*rt1, shift);
            // Uses the position from before the shift. With the partner at 550 and a needed
            // distance of 300 there were 50 to spare, so a shift of 100 pushes the partner on by
            // the other 50, to 600.
            const float room = std::fabs(x1 - x2) - minDis;
            if (isSameLevel && shift > room) ShiftX(*rt2, shift - room);
        }
    }
    // Read afresh, because the left-edge step may have moved both panels.
    const float x1 = rt1->anchoredPosition().x, x2 = rt2->anchoredPosition().x, w2 = rt2->width();
    engine::Transform* parentT = rt2->transform().parent();
    const engine::RectTransform* parent = parentT ? engine::RectTransform::Of(parentT->gameObject()) : nullptr;
    if (!parent || !ActiveInHierarchy(rt2)) return;
    // The mirror case at the right edge. In a parent 1920 wide, x 1700 with width 300 is 80 too
    // far and becomes 1620. A partner at 1350 had 50 to spare and moves left by 30, to 1320, which
    // keeps the distance of 300.
    const float e = x2 + w2 - parent->width();
    if (e > 0) {
        ShiftX(*rt2, -e);
        const float room = std::fabs(x1 - x2) - minDis;
        if (isSameLevel && e > room) ShiftX(*rt1, -(e - room));
    }
}

// --- seller mode, view and level-up -------------------------------------------------------------------

void UIPack::SetSell(bool value, int) {
    // The offers and the filler object take turns, and the slots show their coin marks only in
    // seller mode.
    if (UIPackChild* sell = uiPackSellArea.get()) sell->gameObject().SetActive(value);
    if (engine::GameObject* empty = emptyArea.get()) empty->SetActive(!value);
    for (auto& slot : uiPackBuffSlots)
        if (auto* real = As<UIPackBuffSlot>(slot); real && real->coinGO) real->coinGO->SetActive(value);
}

void UIPack::SetupSell(WeaponIncreaseSeller* seller) {
    // Call this once the page is enabled: OnEnable switches seller mode off and would hide the
    // offers again.
    SetSell(true);
    if (auto* sell = As<UIPackSellArea>(uiPackSellArea)) sell->Setup(seller);
    // The offers were shown in this frame: laid out now, the players enter on the outer ones.
    engine::UICanvas::ForceUpdateCanvases(world());
    MoveIn(0, uiPackSellArea.get(), kSellLeft, true);
    // The second player enters after the first, so MoveIn already knows which offer is taken.
    if (players.size() > 1) MoveIn(1, uiPackSellArea.get(), kSellRight, true);
}

void UIPack::UpdateView() {
    for (auto& slot : uiPackBuffSlots) RefreshArea(slot.get());
    for (auto& info : uiPackPlayerInfos) RefreshArea(info.get());
    RefreshArea(uiPackInventory.get());
    RefreshArea(uiPackSellArea.get());
    // Comes last, since redrawing an area may change its cells and the frames take place and size
    // from them.
    UpdateHighlightSign();
}

void UIPack::LevelUp(BuffAddWeaponBuff*, engine::Vector3 pos) {
    // Cards can level up while the page is closed; the effect is then skipped and not saved up.
    if (!gameObject().activeInHierarchy()) return;
    engine::GameObject* fx = uiWeaponBuffLevelUp.get();
    if (!fx) return;
    // Switching off and on again restarts the effect when a second level-up follows before the
    // first has finished showing.
    fx->SetActive(false);
    fx->SetActive(true);
    if (auto* rt = engine::RectTransform::Of(*fx)) PlaceAtWorld(*rt, pos);
    else fx->transform().SetPosition(pos);
}

void UIPack::PlaySound(const SoundClip& clip) const {
    if (!clip) return;
    if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->PlayUISound(clip, 1, 1);
}

}  // namespace game
