/*
 * Shows the result of a won run and chooses where to go when it closes. Each showing replays the
 * zoom, reads the run's figures, rebuilds the weapon icons and collects the poses of the bosses
 * the statistics name. It then starts three routines, for the poses, the close delay and the coin
 * count. The back button, a submit and any pressed button all end in Back, which either queues
 * tips and loads their scene or sends the players to the hub.
 */
#include "ui/UIGameClear.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/scene/ElementData.h"
#include "engine/scene/UILayout.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/StatisticManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/INetworkManager.h"
#include "ui/TipScene.h"
#include "ui/UIPopupWindow.h"

namespace game {
namespace {
constexpr float kZoomFrom = 0.1f;
constexpr float kZoomDuration = 1;
constexpr float kCloseDelay = 2;
constexpr float kPoseDuration = 6;

const auto fields = engine::ComponentFields<UIGameClear>("UIGameClear")
    .Template("weaponIconPrefab", &UIGameClear::weaponIconPrefab);

// The layout's elements; each child of Poses is the pose of the boss its data names.
const engine::UILayoutRegistration layout("UI/UIGameClear", [](engine::UILayout& l) {
    auto* w = l.root().GetComponent<UIGameClear>();
    if (!w) w = l.root().AddComponent<UIGameClear>();
    SetCloseClip(*w, l);
    w->panel = engine::MakeRef(l.Find<engine::RectTransform>("Panel"));
    w->texts = FindRunFigureTexts(l, "Panel/Figures");
    w->weaponList = engine::MakeRef(l.Find<engine::RectTransform>("Panel/Weapons"));
    w->backButton = engine::MakeRef(l.Find<engine::Button>("Panel/Back"));
    if (engine::GameObject* poses = l.Find("Panel/PoseFrame/Poses"))
        for (engine::Transform* child : poses->transform().children()) {
            const auto& data = engine::ElementData::Of(child->gameObject());
            auto boss = data.find("boss");
            if (boss == data.end() || !boss->is_string()) {
                engine::Log::Error("{}: pose '{}' names no boss (\"data\": {{\"boss\": key}})", l.source(),
                                   child->gameObject().name());
                continue;
            }
            w->bossPoses.push_back({boss->get<std::string>(), engine::MakeRef(&child->gameObject())});
        }
});
}  // namespace

void UIGameClear::Init() {
    UIBase::Init();
    if (backButton) backButton->onClick.AddListener([self = engine::MakeRef(this)] {
        if (self) self->Back();
    });
}

void UIGameClear::OnEnable() {
    UIBase::OnEnable();
    if (panel) {
        engine::Transform& t = panel->transform();
        // Drops an earlier zoom, which could otherwise go on writing the scale that is set next.
        engine::Tweens::Kill(panel->gameObject());
        t.SetLocalScale({kZoomFrom, kZoomFrom, 1});
        engine::Tweens::Scale(t, {1, 1, 1}, kZoomDuration).SetEase(engine::Ease::OutElastic);
    }
    // Read once, so the texts and the coin count below start from the same numbers.
    const RunFigures figures = ReadRunFigures();
    gold = figures.gold;
    ShowRunFigures(texts, figures);
    if (weaponList) {
        // Removes the icons of an earlier showing, which would otherwise stay beside the new ones.
        for (engine::Transform* child : weaponList->transform().children()) world().Destroy(&child->gameObject());
        MakeWeaponIcons(*weaponList, weaponIconPrefab);
    }
    // Each showing cycles through its own run's bosses only.
    spriteObjs.clear();
    // The outer loop runs over the statistics' keys, so poses play in that order and not in the
    // layout's. A boss without a pose is left out.
    if (auto* stats = GameManager::GetManager<StatisticManager>())
        for (const std::string& key : stats->GetBossKeys())
            for (const BossPose& p : bossPoses)
                if (p.key == key && p.pose) spriteObjs.push_back(p.pose);
    StartRoutine(PoseCycle());
    StartRoutine(CloseDelay());
    StartRoutine(CountCoinsIntoCores(texts.coinText, texts.coreText, figures.gold, figures.core));
}

engine::Routine UIGameClear::PoseCycle() {
    for (const auto& p : spriteObjs)
        if (p) p->SetActive(false);
    // Also protects the modulo below, which needs a size above zero.
    if (spriteObjs.empty()) co_return;
    size_t current = 0;
    if (spriteObjs[current]) spriteObjs[current]->SetActive(true);
    while (true) {
        co_await engine::WaitForSeconds(kPoseDuration);
        if (spriteObjs[current]) spriteObjs[current]->SetActive(false);
        // Wraps at the end: three poses run 0, 1, 2, 0. A single pose is switched off and straight
        // on again.
        current = (current + 1) % spriteObjs.size();
        if (spriteObjs[current]) spriteObjs[current]->SetActive(true);
    }
}

engine::Routine UIGameClear::CloseDelay() {
    isCloseValid = false;
    co_await engine::WaitForSeconds(kCloseDelay);
    isCloseValid = true;
}

void UIGameClear::OnUISubmit() {
    if (isCloseValid) Back();
}

void UIGameClear::Update() {
    // Any button counts as a submit and so waits for the close delay; the back button calls Back
    // directly and does not.
    if (world().Singleton<engine::InputManager>().GetAnyButtonDown()) OnUISubmit();
}

void UIGameClear::Back() {
    // One leave per showing, however many ways asked for it in one frame.
    if (!gameObject().activeSelf()) return;
    // Hidden before anything else, so a second request in the same frame fails the test above. The
    // hide hook also takes the window off the stack before a scene load starts.
    gameObject().SetActive(false);
    const INetworkManager* net = INetworkManager::Instance();
    if (!net || net->IsSinglePlayer()) {
        auto* logic = GameManager::GetManager<LogicManager>();
        auto* data = GameManager::GetManager<DataManager>();
        const int degree = logic ? logic->HardModeDegree() : 0;
        // Without a data manager the count is 0, and TipsAfterWin returns tips only for a count of
        // 1. A first win at degree 3 gives two.
        const std::vector<TipType> tips = TipsAfterWin(degree, data ? data->GetPassGameCount(degree) : 0);
        if (logic && !tips.empty()) {
            logic->ClearPlayer();
            // Appended behind tips that are already waiting, and before the load, because the tip
            // window reads the queue in its Init.
            TipScene::tips.insert(TipScene::tips.end(), tips.begin(), tips.end());
            TipScene::Load();
            return;
        }
    }
    // Reached in a shared session, and in single player when no tip is due. With tips, the hub is
    // reached later, from the emptied queue.
    if (IClientManager* client = IClientManager::Instance()) client->CmdBackToBasement();
}

}  // namespace game
