/*
 * Runs a tabbed window: a header of map, pack and info tabs above hidden pages, matched by
 * position, so items[i] opens uiList[i]. The layout registration builds the header, then Init
 * creates the pages and wires clicks, hovers and game events. Every change of tab goes through
 * SelectIndex, which can refuse and then leaves the shown tab alone. OnEnable pauses the game,
 * mutes the sound and disables the camera, and OnDisable takes all of that back, so closing is
 * just deactivating the window. Navigation input is passed on to the current page.
 */
#include "hud/UITab.h"

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/input/InputPlayer.h"
#include "engine/ui/UIText.h"
#include "frame/GlobalConstant.h"
#include "frame/camera/CameraController.h"
#include "frame/services/BGMManager.h"
#include "hud/UIPack.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/UILayout.h"
#include "ui/HBButton.h"
#include "ui/UIPopupWindow.h"

namespace game {
namespace {

// Keys into isMapLock. Each reason for barring the map sets and clears its own key, so the events
// of a locked room and of a cutscene can overlap without sharing one flag.
constexpr std::string_view kLockRoom = "LockRoom";
constexpr std::string_view kCutscene = "Cutscene";

// A hidden, persistent copy of a page template; nullptr, noted once per
// path, while the page has none.
engine::GameObject* MakeHiddenPage(engine::World& w, std::string_view path) {
    const engine::Template* t = w.FindTemplate(path);
    if (!t) {
        static std::set<std::string, std::less<>> noted;
        if (noted.emplace(path).second) engine::Log::Info("UITab: no page template '{}' yet; the page stays absent", path);
        return nullptr;
    }
    // Copied under an inactive holder, so the page starts hidden and none of
    // its hooks runs before the window initialises it.
    engine::GameObject* holder = w.CreateGameObject("UITab.Build");
    // Must come before Instantiate: a copy made under an active parent would be active at once and
    // its hooks would run.
    holder->SetActive(false);
    engine::GameObject* go = w.Instantiate(*t, holder);
    // The copy's own flag has to be off before it leaves the inactive holder, or detaching it
    // would make it active.
    go->SetActive(false);
    // Detached before the holder is destroyed, since destroying a parent takes its children with
    // it.
    go->transform().SetParent(nullptr, false);
    w.Destroy(holder);
    return go;
}

// Reads a hex colour from the layout data. A missing key, a value that is not a string and text
// that does not parse all give the fallback.
engine::Color ColorOf(const nlohmann::ordered_json& data, const char* key, engine::Color fallback) {
    auto it = data.find(key);
    engine::Color c = fallback;
    // Returns fallback rather than c here, so the result does not depend on what a failed parse
    // left in c.
    if (it != data.end() && it->is_string() && !engine::Color::FromHex(it->get<std::string>().c_str(), c)) return fallback;
    return c;
}

// A namespace-scope constant, so the builder is registered during static initialisation, before
// any code asks for the layout.
const engine::UILayoutRegistration tabLayout("UI/UITab", [](engine::UILayout& l) {
    auto* tab = l.root().AddComponent<UITab>();
    SetCloseClip(*tab, l);
    const auto& data = l.Data("");
    if (auto it = data.find("switchAudio"); it != data.end() && it->is_string())
        tab->switchAudio = tab->world().Singleton<engine::AudioSystem>().clips().Find(it->get<std::string>());
    // The whole header is one entry, which lets sell mode hide all tabs at once and OnDisable
    // bring them back.
    tab->itemGOs = {l.FindObjectRef("Header")};
    // The order is the tab index: Map is 0, Pack 1, Info 2, the same positions that Init reads
    // from uiList.
    for (const char* name : {"Header/Map", "Header/Pack", "Header/Info"}) {
        engine::GameObject* go = l.Find(name);
        if (!go) continue;
        auto* item = go->AddComponent<UITabTopItem>();
        const std::string at(name);
        item->highlightGOs = {l.FindObjectRef(at + "/Highlight")};
        item->notSelectGOs = {l.FindObjectRef(at + "/NotSelect")};
        item->selectGOs = {l.FindObjectRef(at + "/Select")};
        item->lockGO = l.FindObjectRef(at + "/Lock");
        item->normalColor = ColorOf(data, "normalColor", engine::Color::white());
        item->selectColor = ColorOf(data, "selectColor", engine::Color::black());
        tab->items.push_back(engine::MakeRef(item));
    }
    tab->backButtons = {l.FindRef<HBButton>("Back")};
});

}  // namespace

// --- header tab ---------------------------------------------------------------------------

void UITabTopItem::Init() {
    // Gathers the labels anew and clears the old list, so a second call adds no duplicates. It
    // ends unhighlighted and unselected, whatever state the layout was saved in.
    std::vector<engine::UIText*> found;
    gameObject().GetComponentsInChildren<engine::UIText>(found, true);
    texts.clear();
    for (engine::UIText* t : found) texts.push_back(engine::MakeRef(t));
    CancelHighlight();
    CancelSelect();
}

void UITabTopItem::Highlight() {
    for (auto& go : highlightGOs)
        if (go) go->SetActive(true);
}
void UITabTopItem::CancelHighlight() {
    for (auto& go : highlightGOs)
        if (go) go->SetActive(false);
}
void UITabTopItem::Select() { ShowSelected(true); }
void UITabTopItem::CancelSelect() { ShowSelected(false); }
// Swaps two sets of objects and recolours the labels in one go, so the selected and unselected
// looks are never shown together. The labels come from Init, so before it runs no text is
// recoloured.
void UITabTopItem::ShowSelected(bool selected) {
    for (auto& go : notSelectGOs)
        if (go) go->SetActive(!selected);
    for (auto& go : selectGOs)
        if (go) go->SetActive(selected);
    for (auto& t : texts)
        if (t) t->SetColor(selected ? selectColor : normalColor);
}
void UITabTopItem::SetLock(bool isLock) {
    if (engine::GameObject* go = lockGO.get()) go->SetActive(isLock);
}

void UITabTopItem::OnPointerDown(engine::PointerEventData&) {
    if (OnMouseDown.listenerCount()) OnMouseDown.Invoke();
}
void UITabTopItem::OnPointerEnter(engine::PointerEventData&) {
    if (OnMouseEnter.listenerCount()) OnMouseEnter.Invoke();
}
void UITabTopItem::OnPointerExit(engine::PointerEventData&) {
    if (OnMouseExit.listenerCount()) OnMouseExit.Invoke();
}

// --- window ---------------------------------------------------------------------------------

void UITab::Init() {
    UIBase::Init();
    EventDispatcher& events = EventDispatcher::Instance();
    // The handles are kept for the window's lifetime, not just while it is shown, so map locks are
    // still tracked while the window is closed.
    subscriptions_ = {events.AddListener(this, &UITab::OnGamePrepair), events.AddListener(this, &UITab::OnLockRoom),
                      events.AddListener(this, &UITab::OnUnlockRoom),  events.AddListener(this, &UITab::OnCutscenePlay),
                      events.AddListener(this, &UITab::OnCutsceneEnd), events.AddListener(this, &UITab::OnWeaponIncreaseSetup),
                      events.AddListener(this, &UITab::OnUITabSelect)};
    // The callbacks below capture this reference and test it on each call, so one that fires after
    // the window is gone does nothing.
    engine::Ref<UITab> self = engine::MakeRef(this);
    for (auto& button : backButtons)
        if (HBButton* b = button.get()) b->OnClick.AddListener([self] {
            if (self) self->Close();
        });

    uiList.clear();
    // An absent page still takes a slot as a null reference. Skipping it would shift the later
    // pages onto the wrong tabs. The three fixed reads after the loop need at least three
    // templates.
    for (std::string_view path : kPageTemplates) {
        engine::GameObject* go = MakeHiddenPage(world(), path);
        UITabBase* page = go ? go->GetComponent<UITabBase>() : nullptr;
        if (go && !page) engine::Log::Error("UITab: the page template '{}' has no page component", path);
        uiList.push_back(engine::MakeRef(page));
    }
    uiMap = uiList[0];
    // The cast gives null both for an absent page and for one that is not a UIPack, so users of
    // uiPack must test it.
    uiPack = engine::MakeRef(dynamic_cast<UIPack*>(uiList[1].get()));
    uiInfo = uiList[2];
    for (auto& ref : uiList) {
        UITabBase* page = ref.get();
        if (!page) continue;
        world().DontDestroyOnLoad(&page->gameObject());
        page->Init();
        page->SetIsChild(true);
        // A page that closes itself takes the whole window with it, so no empty header is left
        // behind.
        page->OnClose.AddListener([self] {
            if (self) self->Close();
        });
    }

    for (int i = 0; i < int(items.size()); ++i) {
        UITabTopItem* item = items[size_t(i)].get();
        if (!item) continue;
        item->Init();
        item->OnMouseEnter.AddListener([self, i] {
            if (!self) return;
            // Clears the other tabs as well as lighting this one, so at most one stays highlighted
            // even if an exit event was missed.
            for (int k = 0; k < int(self->items.size()); ++k)
                if (UITabTopItem* other = self->items[size_t(k)].get()) {
                    if (k == i) other->Highlight();
                    else other->CancelHighlight();
                }
        });
        item->OnMouseExit.AddListener([self, i] {
            if (self && self->items[size_t(i)]) self->items[size_t(i)]->CancelHighlight();
        });
        item->OnMouseDown.AddListener([self, i] {
            if (!self) return;
            self->SelectIndex(i);
            self->PlaySwitch();
        });
    }
}

// Assigning an empty subscription releases the old one, so the dispatcher stops calling this
// window.
void UITab::OnDestroy() {
    for (auto& s : subscriptions_) s = {};
}

void UITab::OnEnable() {
    UIBase::OnEnable();
    // Remembered for Update, which ignores input during this frame.
    shownFrame_ = world().time().frameCount;
    PauseWhileShown(GlobalConstant::KeyUITab, true);
    // The map tab shows the lock while the map is barred; a tab whose page is absent always does.
    for (size_t i = 0; i < items.size(); ++i)
        if (UITabTopItem* item = items[i].get())
            item->SetLock((i == 0 && isMapLock.Value()) || i >= uiList.size() || !uiList[i]);
    if (BGMManager* bgm = BGMManager::SharedInstance()) {
        bgm->PauseBGM();
        bgm->SetVolume(0);
    }
    if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->SetSfxVolume(0);
    // OnDisable must pass the same key to enable the camera again.
    if (CameraController* camera = CameraController::Main()) camera->SetCameraDisable(std::string(GlobalConstant::KeyUITab));
}

// Undoes OnEnable and also ends sell mode: the flag is dropped and the header shown again, so the
// next opening starts as a normal window.
void UITab::OnDisable() {
    UIBase::OnDisable();  // releases the pause key the show held
    isPackSellLock = false;
    for (auto& go : itemGOs)
        if (go) go->SetActive(true);
    for (auto& page : uiList)
        if (page) page->gameObject().SetActive(false);
    if (BGMManager* bgm = BGMManager::SharedInstance()) {
        bgm->ResumeBGM();
        bgm->ResetVolume();
    }
    if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->ResetSfxVolume();
    if (CameraController* camera = CameraController::Main()) camera->SetCameraEnable(std::string(GlobalConstant::KeyUITab));
}

void UITab::Update() {
    // The release that opened the window (through the host, maybe within
    // this very frame) must not close it again.
    if (world().time().frameCount == shownFrame_) return;
    for (engine::InputPlayer* p : world().Singleton<engine::InputManager>().GetPlayers(true))
        if (p && p->GetButtonUp("Map")) return Close();
}

void UITab::Close() {
    if (UITabBase* page = current.get()) page->gameObject().SetActive(false);
    // Deactivating the object triggers OnDisable, which restores sound, camera and pause. Those
    // steps are not repeated here.
    gameObject().SetActive(false);
}

// Makes every check before changing anything, so a false result means index, current and the
// visible page are as they were. It refuses an index out of range, the map while it is barred, and
// a tab whose page is absent.
bool UITab::SelectIndex(int newIndex) {
    if (newIndex < 0 || newIndex >= UI_COUNT || newIndex >= int(uiList.size())) return false;
    if (newIndex == 0 && isMapLock.Value()) return false;
    if (!uiList[size_t(newIndex)]) return false;
    index = newIndex;
    for (int i = 0; i < int(items.size()); ++i)
        if (UITabTopItem* item = items[size_t(i)].get()) {
            if (i == index) item->Select();
            else item->CancelSelect();
        }
    current = uiList[size_t(index)];
    // Hides the other pages in the same pass that shows the chosen one, so no two pages are
    // visible together.
    for (int i = 0; i < int(uiList.size()); ++i)
        if (UITabBase* page = uiList[size_t(i)].get()) page->gameObject().SetActive(i == index);
    return true;
}

// An index of -1 means the tab used last. If the wanted tab refuses, the first one that accepts is
// taken: a request for 0 while the map is barred fails, fails again in the loop, and lands on 1 if
// the pack page exists. If none accepts, nothing changes.
void UITab::OnUITabSelect(const UITabSelectEvent& e) {
    if (SelectIndex(e.index == -1 ? index : e.index)) return;
    for (int i = 0; i < UI_COUNT; ++i)
        if (SelectIndex(i)) return;
}

// Sell mode: the header is hidden and the flag blocks OnUINext, so the player stays on the pack
// page until the window is hidden.
void UITab::OnWeaponIncreaseSetup(const WeaponIncreaseSetupEvent& e) {
    isPackSellLock = true;
    for (auto& go : itemGOs)
        if (go) go->SetActive(false);
    SelectIndex(1);
    // Runs after SelectIndex, so the pack page has already been made the current one when it
    // receives the seller.
    if (UIPack* pack = uiPack.get()) pack->SetupSell(e.seller);
}

// Drops every key at once, so a lock whose matching release never came does not carry over into
// the next game.
void UITab::OnGamePrepair(const GamePrepairEvent&) { isMapLock.Clear(); }
void UITab::OnLockRoom(const LockRoomEvent&) { isMapLock.SetTrue(kLockRoom); }
void UITab::OnUnlockRoom(const UnlockRoomEvent&) { isMapLock.SetFalse(kLockRoom); }
void UITab::OnCutscenePlay(const CutscenePlayEvent&) { isMapLock.SetTrue(kCutscene); }
void UITab::OnCutsceneEnd(const CutsceneEndEvent&) { isMapLock.SetFalse(kCutscene); }

void UITab::OnUINext(bool isPositive) {
    UIBase::OnUINext(isPositive);
    if (isPackSellLock) return;
    // Wraps at both ends: a step forward from the last tab gives 0, a step back from 0 gives
    // UI_COUNT - 1. Adding UI_COUNT - 1 instead of subtracting 1 keeps the left side of the
    // remainder from going negative.
    SelectIndex(isPositive ? (index + 1) % UI_COUNT : (index + UI_COUNT - 1) % UI_COUNT);
    PlaySwitch();
}

void UITab::OnUIVertical(bool isPositive) {
    UIBase::OnUIVertical(isPositive);
    // current is null until a first tab has been selected, so input before that stops at the base
    // class. The three handlers below follow the same pattern.
    if (UITabBase* page = current.get()) page->OnUIVertical(isPositive);
}
void UITab::OnUIHorizontal(bool isPositive) {
    UIBase::OnUIHorizontal(isPositive);
    if (UITabBase* page = current.get()) page->OnUIHorizontal(isPositive);
}
void UITab::OnUISubmit() {
    UIBase::OnUISubmit();
    if (UITabBase* page = current.get()) page->OnUISubmit();
}
void UITab::OnUICancel() {
    UIBase::OnUICancel();
    if (UITabBase* page = current.get()) page->OnUICancel();
}

void UITab::PlaySwitch() const {
    // The clip is optional: without a switchAudio entry in the layout data, tabs change silently.
    if (!switchAudio) return;
    if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->PlayUISound(switchAudio, 1, 1);
}

}  // namespace game
