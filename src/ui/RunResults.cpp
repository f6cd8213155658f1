/*
 * Supplies the result screens with separate steps: the statistics are read into a plain struct,
 * written to texts found in a layout, and the weapons held become icons. ShowRunFigures leaves the
 * core text alone, because CountCoinsIntoCores sets it and also rewrites the coin text. Missing
 * managers or texts are tolerated: figures stay zero, the icon list stays empty, or that text is
 * skipped. The count-up changes only what is shown and heard; it stores no cores.
 */
#include "ui/RunResults.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/Look.h"
#include "engine/scene/UILayout.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/GlobalFunction.h"
#include "frame/LogicManager.h"
#include "frame/StatisticManager.h"
#include "frame/services/SFXManager.h"

namespace game {
namespace {
constexpr float kIconMaxHeight = 90;
constexpr float kCountUpDelay = 5.5f;
constexpr float kPunch = 0.1f;
constexpr float kLastCorePunch = 0.35f;
constexpr float kPunchDuration = 0.1f;

void SetText(const engine::Ref<engine::UIText>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}
}  // namespace

RunFigures ReadRunFigures() {
    RunFigures f;
    if (auto* stats = GameManager::GetManager<StatisticManager>()) stats->GetOnceData(f.playTime, f.kill, f.gold, f.core);
    return f;
}

RunFigureTexts FindRunFigureTexts(const engine::UILayout& layout, const std::string& path) {
    auto find = [&](const char* row) { return layout.FindRef<engine::UIText>(path + "/" + row + "/Value"); };
    // The order must match the fields of RunFigureTexts: time, coin, core, kill. All four have the
    // same type, so a swap would still compile.
    return {find("Time"), find("Coins"), find("Cores"), find("Kills")};
}

std::string ThreeDigits(int value) { return fmt::format("{:03}", value); }

void ShowRunFigures(const RunFigureTexts& texts, const RunFigures& figures) {
    SetText(texts.timeText, GlobalFunction::TimeToStringSpecial(figures.playTime));
    SetText(texts.coinText, ThreeDigits(figures.gold));
    SetText(texts.enemyKillText, ThreeDigits(figures.kill));
}

engine::Vector2 WeaponIconSize(engine::Vector2 native) {
    if (native.y <= kIconMaxHeight) return native;
    // A 200 by 180 picture becomes 100 by 90. The early return also keeps a zero height away from
    // this division.
    return {native.x * kIconMaxHeight / native.y, kIconMaxHeight};
}

std::vector<engine::Ref<engine::GameObject>> MakeWeaponIcons(engine::RectTransform& parent,
                                                             const std::string& iconTemplate) {
    std::vector<engine::Ref<engine::GameObject>> made;
    engine::World& w = parent.world();
    auto* logic = GameManager::GetManager<LogicManager>();
    if (!logic) return made;
    std::vector<std::string> looks;
    for (const auto& slot : logic->GetPlayers())
        if (IPlayerObject* p = slot ? slot->Creature() : nullptr)
            for (std::string& look : p->GetWeaponList()) looks.push_back(std::move(look));
    // Looks are gathered before the template is sought, so a run without weapons logs no error
    // about a missing template.
    if (looks.empty()) return made;
    const engine::Template* t = w.FindTemplate(iconTemplate);
    if (!t) {
        engine::Log::Error("Result screen: no weapon icon template '{}'", iconTemplate);
        return made;
    }
    for (const std::string& look : looks) {
        engine::GameObject* icon = w.Instantiate(*t, &parent.gameObject());
        icon->transform().SetLocalRotation(engine::Quaternion::identity());
        icon->transform().SetLocalScale({1, 1, 1});
        // Recorded before the image check, so an icon without an image is still returned for the
        // screen to destroy.
        made.push_back(engine::MakeRef(icon));
        auto* image = icon->GetComponent<engine::UIImage>();
        if (!image) continue;
        // The look goes in first, because nativeSize below is taken from it.
        image->SetLook(look);
        if (auto* rt = icon->GetComponent<engine::RectTransform>()) rt->SetSize(WeaponIconSize(image->nativeSize()));
    }
    return made;
}

engine::Routine CountCoinsIntoCores(engine::Ref<engine::UIText> coinText, engine::Ref<engine::UIText> coreText,
                                    int coins, int cores) {
    using Colors = CoinToCoreColors;
    // A punch cut short by an earlier hide ends at its rest first.
    for (const auto& text : {coinText, coreText})
        if (text) engine::Tweens::Kill(text->gameObject(), true);
    if (coinText) {
        coinText->SetColor(Colors::coin);
        coinText->SetText(ThreeDigits(coins));
    }
    if (coreText) {
        coreText->SetColor(Colors::grey);
        coreText->SetText(ThreeDigits(cores));
    }
    const int rate = GlobalConstant::Setting_CoinToCoreRate;
    // Too few coins for one core end here with the starting texts shown. Past this point n is at
    // least 1, so dividing by it is fine.
    if (coins < rate) co_return;
    co_await engine::WaitForSecondsRealtime(kCountUpDelay);
    const int n = coins / rate;
    // Read once before any punch and used for both texts, so repeated punches can't build up a
    // drifting scale.
    const engine::Vector3 rest = coinText ? coinText->transform().localScale() : engine::Vector3{1, 1, 1};
    int remaining = coins;
    int shown = cores;
    for (int k = 1; k <= n; ++k) {
        // The wait grows as coins run out: 170 coins at rate 50 wait about 0.29, 0.42 and 0.71 s.
        // The 0.05 s floor applies above 1000 remaining. Remaining is at least one rate here,
        // never zero.
        co_await engine::WaitForSecondsRealtime(std::max(0.05f, float(rate) / float(remaining)));
        // With 170 coins and 4 cores, remaining goes 120, 70, 20 and shown goes 5, 6, 7; the last
        // 20 coins make no core.
        remaining -= rate;
        ++shown;
        const float a = float(k) / float(n);
        const bool last = k == n;
        const float coinPunch = last ? 0 : kPunch;
        const float corePunch = last ? kLastCorePunch : kPunch;
        for (auto [text, punch] : {std::pair{coinText, coinPunch}, std::pair{coreText, corePunch}}) {
            if (!text) continue;
            // Above 500 remaining coins the wait is shorter than the 0.1 s punch, so the previous
            // one may still be running. It is dropped and the scale put back before the next
            // starts.
            engine::Tweens::Kill(text->gameObject());
            text->transform().SetLocalScale(rest);
            engine::Tweens::PunchScale(text->transform(), {punch, punch, punch}, kPunchDuration, 10, 1)
                .SetUpdate(true);
        }
        if (coinText) coinText->SetColor(engine::Color::Lerp(Colors::coin, Colors::grey, a));
        if (coreText) {
            coreText->SetColor(engine::Color::Lerp(Colors::grey, Colors::core, a));
            coreText->SetText(ThreeDigits(shown));
        }
        if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->PlayGlobalUISound(last ? "CoinToCoreDone" : "CoinToCore");
    }
}

}  // namespace game
