#include "hud/UnlockTips.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Look.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/GlobalFunction.h"
#include "frame/data/Config.h"
#include "frame/pool/PoolManager.h"
#include "frame/services/SFXManager.h"
#include "player/PlayerObject.h"

namespace game {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

bool IsAchievement(const std::string& key) {
    const auto* data = GameManager::GetManager<DataManager>();
    if (!data || !data->config) return false;
    for (const AchievementDefine& row : data->config->Achievement)
        if (EnumToString(row.AchievementType) == key) return true;
    return false;
}

// The picture into the image at `size`.
void Picture(engine::UIImage& image, std::shared_ptr<const engine::Look> look, std::optional<engine::Vector2> fit) {
    image.SetLook(std::move(look));
    engine::Vector2 size = image.nativeSize();
    if (fit) size = GlobalFunction::GetMaxSize(size, *fit);
    if (auto* rt = engine::RectTransform::Of(image.gameObject())) rt->SetSize(size);
}

// Hidden and shown again: a toast already on screen starts over.
void Restart(engine::GameObject& go) {
    go.SetActive(false);
    go.SetActive(true);
}

}  // namespace

// --- codex and achievement toast --------------------------------------------------------------

void UIUnlockManualTip::Show(const std::string& key) {
    std::shared_ptr<const engine::Look> picture;
    const bool achievement = IsAchievement(key);
    if (achievement) {
        if (engine::World* w = engine::World::Current())
            picture = w->Singleton<engine::LookLibrary>().Find("Textures/Achievements/" + key);
        if (titleText) titleText->SetTerm("menu_label_achievementUnlockTip");
        if (nameText) nameText->SetTerm("achievement_title_" + key);
    } else {
        // Logs a key with neither a weapon nor a creature row.
        if (const auto* data = GameManager::GetManager<DataManager>()) picture = data->GetSpriteByKey(key);
        if (titleText) titleText->SetTerm("menu_label_creatureUnlockTip");
        if (nameText) nameText->SetTerm(key);
    }
    if (!picture) return;
    if (itemImage)
        Picture(*itemImage, std::move(picture),
                achievement ? std::nullopt : std::optional(engine::Vector2{kCodexPictureMax, kCodexPictureMax}));
    timer = 0;
    Restart(gameObject());
}

void UIUnlockManualTip::Update() {
    timer += engine::Time::unscaledDeltaTime();
    if (timer > dispearTime) gameObject().SetActive(false);
}

// --- the weapon shop's toast --------------------------------------------------------------------

void UIUnlockWeaponTip::Setup(const std::string& key, std::shared_ptr<const engine::Look> sprite) {
    lastTime = engine::Time::time();
    Restart(gameObject());
    if (image && sprite) Picture(*image, std::move(sprite), std::nullopt);
    if (text) {
        std::string line = engine::L10n::Term("menu_label_unlockWeaponTip");
        if (const auto at = line.find("{0}"); at != std::string::npos)
            line.replace(at, 3, engine::L10n::Term(key));
        text->SetText(line);
    }
    if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->PlayGlobalSound(GlobalConstant::KeySoundUseMoney);
}

void UIUnlockWeaponTip::Update() {
    if (engine::Time::time() > lastTime + kShownFor) gameObject().SetActive(false);
}

// --- the character station's tip ---------------------------------------------------------------

std::string PanelUnlockPlayerTip::GadgetLookOf(Character character) {
    engine::World* w = engine::World::Current();
    const engine::Template* player = w ? w->FindTemplate("Player/" + EnumToString(character)) : nullptr;
    if (!player) return {};
    // Built under a hidden holder, so nothing of the copies wakes up.
    engine::GameObject* holder = w->CreateGameObject("GadgetProbe");
    holder->SetActive(false);
    std::string look;
    if (auto* p = w->Instantiate(*player, holder)->GetComponent<PlayerObject>(); p && !p->gadget.empty())
        if (const engine::Template* gadget = w->FindTemplate(p->gadget))
            if (auto* r = w->Instantiate(*gadget, holder)->GetComponentInChildren<engine::LookRenderer>(true))
                look = r->lookName();
    w->Destroy(holder);
    return look;
}

void PanelUnlockPlayerTip::Show(Character character, bool isUnlock, int price, engine::Vector3 pos) {
    auto it = gadgetLooks_.find(character);
    if (it == gadgetLooks_.end()) it = gadgetLooks_.emplace(character, GadgetLookOf(character)).first;
    // Without a template the picture shown last stays.
    if (skillImage && !it->second.empty())
        if (auto look = engine::World::Current()->Singleton<engine::LookLibrary>().Find(it->second))
            Picture(*skillImage, std::move(look), skillImageMax);
    transform().SetPosition(pos);
    const std::string name = EnumToString(character);
    if (featureText) featureText->SetTerm(name + "_feature");
    if (priceText) priceText->SetText(std::to_string(price));
    SetShown(unlockTip1, price > 0);
    SetShown(unlockTip_threeStar, price == -1);
    SetShown(unlockTip_sixStar, price == -2);
    SetShown(unlock, !isUnlock);
}

void PanelUnlockPlayerTip::Hide() {
    if (PoolManager* pool = PoolManager::SharedInstance()) pool->PutBackEntity(&gameObject());
    else gameObject().SetActive(false);
}

}  // namespace game
