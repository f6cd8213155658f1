/*
 * Fills the game-over screen on each enabling and empties it again on disabling, so what one
 * showing made is not carried into the next. The run's figures are read once in OnEnable, and the
 * texts, the stored gold and the coin count-up share that reading. Weapon icons and avatars are
 * gathered in onceGOList, which OnDisable destroys and clears. A button sends its request to the
 * host or the local run logic, then switches the window off.
 */
#include "ui/UIGameOver.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/scene/UILayout.h"
#include "engine/sequence/Messages.h"
#include "engine/ui/RectTransform.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/services/BGMManager.h"
#include "ui/DeathSpot.h"
#include "ui/UIPopupWindow.h"

namespace game {
namespace {

const auto fields = engine::ComponentFields<UIGameOver>("UIGameOver")
    .Inherits<UIMenu>()
    .Template("weaponIconPrefab", &UIGameOver::weaponIconPrefab)
    .Template("deathSpotPrefab", &UIGameOver::deathSpotPrefab)
    .Name("bgm", [](UIGameOver& w, const std::string& name) {
        // The layout data gives a clip's name; it is looked up here once, so PlayGameOverBGM has
        // the clip at hand without a search.
        w.bgm = w.world().Singleton<engine::AudioSystem>().clips().Find(name);
    }, "sound");

// The animation event is tied to the method by this string, so a change here needs the same change
// in the animation.
const engine::MessageRegistration<UIGameOver> playBgm("PlayGameOverBGM", &UIGameOver::PlayGameOverBGM);

const engine::UILayoutRegistration layout("UI/UIGameOver", [](engine::UILayout& l) {
    // The paths follow ButtonIndex, Restart 0 and Basement 1, because OnButtonClick tells the
    // buttons apart by that number alone.
    UIGameOver* w = BuildMenu<UIGameOver>(l, {"Column/Restart", "Column/Basement"});
    SetCloseClip(*w, l);
    w->texts = FindRunFigureTexts(l, "Panel/Figures");
    w->weaponList = engine::MakeRef(l.Find<engine::RectTransform>("Panel/Weapons"));
    w->singleSpotPosition = engine::MakeRef(l.Find<engine::RectTransform>("Panel/Spots/Single"));
    w->spotPosition = {engine::MakeRef(l.Find<engine::RectTransform>("Panel/Spots/Player1")),
                       engine::MakeRef(l.Find<engine::RectTransform>("Panel/Spots/Player2"))};
});

// In a game (a client runs on every peer, the host's own included) the host
// decides, asked through the local connection object, skipped while there is
// none; without a session the run logic here does it.
template <class Cmd, class Direct>
void AskHostOrDo(Cmd cmd, Direct direct) {
    const INetworkManager* net = INetworkManager::Instance();
    if (net && net->IsClientActive()) {
        if (IClientManager* client = IClientManager::Instance()) (client->*cmd)();
        return;
    }
    if (auto* logic = GameManager::GetManager<LogicManager>()) (logic->*direct)();
}

}  // namespace

void UIGameOver::OnEnable() {
    UIMenu::OnEnable();
    if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->SetSfxVolume(0);
    const RunFigures figures = ReadRunFigures();
    gold = figures.gold;
    ShowRunFigures(texts, figures);
    if (weaponList)
        for (auto& icon : MakeWeaponIcons(*weaponList, weaponIconPrefab)) onceGOList.push_back(std::move(icon));
    MakeDeathSpots();
    StartRoutine(CountCoinsIntoCores(texts.coinText, texts.coreText, figures.gold, figures.core));
}

void UIGameOver::MakeDeathSpots() {
    auto* logic = GameManager::GetManager<LogicManager>();
    // Without players the rest of the screen is still filled; just the avatars are left out.
    if (!logic || logic->GetPlayers().empty()) return;
    const engine::Template* t = world().FindTemplate(deathSpotPrefab);
    if (!t) {
        engine::Log::Error("UIGameOver: no death spot template '{}'", deathSpotPrefab);
        return;
    }
    // The list's length decides, null slots included: two entries of which one is null still use
    // the two-player anchors.
    const bool single = logic->GetPlayers().size() == 1;
    for (const auto& slot : logic->GetPlayers()) {
        if (!slot) continue;
        const int id = slot->PlayerId();
        // An id past the anchors takes the first.
        const size_t at = id >= 0 && size_t(id) < spotPosition.size() ? size_t(id) : 0;
        // With two anchors, id 1 takes spotPosition[1], while ids 2 and -1 take spotPosition[0].
        // An empty anchor list gives a null anchor, and that player is passed over.
        const engine::Ref<engine::RectTransform> anchor =
            single ? singleSpotPosition : at < spotPosition.size() ? spotPosition[at] : engine::Ref<engine::RectTransform>();
        if (!anchor) continue;
        engine::GameObject* go = world().Instantiate(*t, &anchor->gameObject());
        // Placed exactly on the anchor, whatever offset or scale the template was saved with.
        go->transform().SetLocalPosition({0, 0, 0});
        go->transform().SetLocalScale({1, 1, 1});
        if (auto* rt = go->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, 0});
        // Recorded before the DeathSpot lookup, so an avatar without that component is still
        // destroyed on hide.
        onceGOList.push_back(engine::MakeRef(go));
        if (auto* spot = go->GetComponent<DeathSpot>())
            if (IPlayerObject* creature = slot->Creature()) spot->SetPlayer(creature->Key());
    }
}

void UIGameOver::OnDisable() {
    UIMenu::OnDisable();
    if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->ResetSfxVolume();
    if (BGMManager* music = BGMManager::SharedInstance()) music->StopBGM();
    for (auto& go : onceGOList)
        if (go) world().Destroy(go.get());
    onceGOList.clear();
}

void UIGameOver::OnButtonClick(int buttonIndex) {
    switch (buttonIndex) {
        case Restart: RestartGame(); break;
        case Basement: BackToBasement(); break;
        default: break;
    }
}

void UIGameOver::RestartGame() {
    AskHostOrDo(&IClientManager::CmdRestart, &LogicManager::RestartGame);
    gameObject().SetActive(false);
}

void UIGameOver::BackToBasement() {
    AskHostOrDo(&IClientManager::CmdBackToBasement, &LogicManager::BackToBasement);
    gameObject().SetActive(false);
}

void UIGameOver::PlayGameOverBGM() {
    if (BGMManager* music = BGMManager::SharedInstance()) music->PlayBGM(bgm);
}

}  // namespace game
