/*
 * Fills the boss-rush panels from DataManager. The record panel is written once per Show: each
 * team size has a row, hidden when its time is zero. The award panel instead polls the hard-mode
 * degree every frame and rebuilds its items when the degree differs from the last one shown
 * successfully, so a failed rebuild is tried again next frame. Its bar width is set on every
 * frame, whatever the rebuild did.
 */
#include "hud/PanelBossRush.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalFunction.h"
#include "frame/LogicManager.h"
#include "frame/data/Config.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// The character's avatar; a number outside the characters (a broken save)
// leaves the image empty, logged.
void SetAvatar(const engine::Ref<engine::UIImage>& image, const std::vector<Character>& characters, size_t i) {
    if (!image) return;
    // The bounds test must come first, since the second half reads characters[i]. A two-player
    // record listing one character clears the second avatar and logs place 1 with -1.
    if (i >= characters.size() || !EnumIsDefined(characters[i])) {
        engine::Log::Warning("PanelBossRushRecord: the record names no character at place {} ({}); no avatar", i,
                             i < characters.size() ? int(characters[i]) : -1);
        // The typed empty pointer selects the overload that takes a look rather than a name.
        image->SetLook(std::shared_ptr<const engine::Look>());
        return;
    }
    image->SetLook("Textures/PlayerAvatar/" + EnumToString(characters[i]));
    image->SetNativeSize();
}

}  // namespace

// --- records ------------------------------------------------------------------------------------------------

void PanelBossRushRecord::Show(engine::Vector3 position) {
    gameObject().SetActive(true);
    transform().SetPosition(position);
    const auto* data = GameManager::GetManager<DataManager>();
    struct Row {
        const engine::Ref<engine::GameObject>& row;
        const engine::Ref<engine::UIText>& time;
        std::vector<const engine::Ref<engine::UIImage>*> avatars;
        const engine::Ref<engine::GameObject>& star;
        const engine::Ref<engine::UIText>& number;
    };
    const Row rows[2] = {{record, timeText, {&avatar}, starGO, numberText},
                         {record2, timeText2, {&avatar2, &avatar3}, starGO2, numberText2}};
    for (int team = 1; team <= 2; ++team) {
        const Row& r = rows[team - 1];
        float time = 0;
        std::vector<Character> characters;
        int stars = 0;
        if (data) data->GetBossRushRecord(team, time, characters, stars);
        // Qualified because the member Show(Vector3) hides the free function here. Without a
        // DataManager time stays 0, so both rows are hidden.
        game::Show(r.row, time != 0);
        if (time == 0) continue;
        if (r.time) r.time->SetText(GlobalFunction::TimeToString(time));
        for (size_t i = 0; i < r.avatars.size(); ++i) SetAvatar(*r.avatars[i], characters, i);
        if (r.number) r.number->SetText("X" + std::to_string(stars));
        game::Show(r.star, stars > 0);
    }
}

void PanelBossRushRecord::Hide() { gameObject().SetActive(false); }

// --- awards -------------------------------------------------------------------------------------------------

void PanelBossRushAwardInfoItem::Setup(bool unlocked) {
    isUnlock = unlocked;
    if (weapon) weapon->SetColor(unlocked ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 127 / 255.f});
    Show(shadow, unlocked);
    Show(unlockSign, unlocked);
}

void PanelBossRushAwardInfoItem::SetHighlight(bool isHighlight, const std::string& highlightSprite,
                                              const std::string& unhighlightSprite) {
    if (star) star->SetLook(isHighlight ? highlightSprite : unhighlightSprite);
}

void PanelBossRushAwardInfo::Awake() { canvas = engine::MakeRef(GetComponent<engine::UICanvas>()); }

void PanelBossRushAwardInfo::Update() {
    const auto* logic = GameManager::GetManager<LogicManager>();
    const int d = logic ? logic->HardModeDegree() : 0;
    // currentCount starts at -1, so the first frame refreshes even at degree 0; it advances only
    // after a successful Refresh.
    if (d != currentCount && Refresh(d)) currentCount = d;
    if (engine::RectTransform* bar = highlighBar.get()) {
        // With five items and the default barLength, degree 3 gives 40 + 60 * 3 = 220 and degree 4
        // takes the full 300. The cast to int makes the limit -1 for an empty list; unsigned
        // arithmetic would wrap round.
        const float width = d < int(items.size()) - 1 ? barLength.x + barLength.y * float(d) : barLength.z;
        bar->SetSize({width, bar->height()});
    }
}

bool PanelBossRushAwardInfo::Refresh(int d) {
    const auto* data = GameManager::GetManager<DataManager>();
    if (!data || !data->config) return false;
    std::vector<const WeaponDefine*> rows;
    for (const WeaponDefine& row : data->config->Weapon)
        if (DataManager::IsNeedUnlockByBossRush(row.LockLevel)) rows.push_back(&row);
    // Row i is paired with item i purely by this order; the stable sort keeps table order among
    // equal lock levels.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const WeaponDefine* a, const WeaponDefine* b) { return a->LockLevel < b->LockLevel; });
    // Checked before any item is touched, because the loop below indexes items by row.
    if (rows.size() != items.size()) {
        if (!mismatchLogged_) engine::Log::Error("表中boss武器与item数不符");
        mismatchLogged_ = true;
        return false;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        items[i].Setup(data->IsItemAvailable(rows[i]->Key));
        // Degree 0 already lights the first star; degree 2 lights items 0, 1 and 2.
        items[i].SetHighlight(d >= int(i), highlightStarSprite, unhighlightStarSprite);
    }
    if (canvas) canvas->SetEnabled(!rows.empty());
    return true;
}

}  // namespace game
