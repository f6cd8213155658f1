/*
 * Fills three kinds of notice and takes them off the screen again. The codex toast and the shop
 * toast are restarted by a successful call and switch themselves off from their own Update, while
 * the station tip has no timer and stays until Hide. The codex toast also looks for a free place
 * in every frame it is up, because texts on other canvases come, move and go meanwhile. A shared
 * show counter decides which of two such toasts gives way.
 */
#include "hud/UnlockTips.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Look.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UICanvas.h"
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

// Canvas units kept between a toast and a text it moved past.
constexpr float kTextMargin = 8;

// Compares the key with the enum name of every achievement row. Without a data manager or config
// the answer is false, so the key is then handled as a codex key.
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
    // Read after SetLook, so that it is the size of the new picture and not of the one it
    // replaces.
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
    // Only the terms have changed by now. Timer, show number and active state stay as they were,
    // so a toast already on screen runs out its earlier time.
    if (!picture) return;
    // Achievement pictures keep their native size; codex pictures are fitted into a square of
    // kCodexPictureMax.
    if (itemImage)
        Picture(*itemImage, std::move(picture),
                achievement ? std::nullopt : std::optional(engine::Vector2{kCodexPictureMax, kCodexPictureMax}));
    timer = 0;
    // Each show takes a new number, repeated shows included. If toast A gets 1 and toast B gets 2,
    // B keeps below A; when A is shown again it gets 3 and from then on keeps below B.
    shownAs_ = ++shows_;
    Restart(gameObject());
}

void UIUnlockManualTip::Update() {
    // Unscaled time goes on while the game's time scale is zero.
    timer += engine::Time::unscaledDeltaTime();
    if (timer > dispearTime) {
        gameObject().SetActive(false);
        return;
    }
    StayClearOfTexts();
}

// Example: a box at y 10, 40 high, texts at y 20 and y 70, both 20 high, margin 8. The first round
// covers only the upper text and gives 20 + 20 + 8 - 10 = 38. The box at 48 now covers the lower
// text, which gives 70 + 20 + 8 - 10 = 88. At 98 nothing is covered, and 88 is returned if the
// bottom edge, 138, is still on the screen.
float UIUnlockManualTip::ShiftPastTexts(const engine::Rect& box, const std::vector<engine::Rect>& texts, float margin,
                                        float screenHeight) {
    float shift = 0;
    // Each round moves the box below the lowest text it still covers.
    for (size_t round = 0; round <= texts.size(); ++round) {
        // A covered text always gives more than the current shift, which is at least 0, so a
        // negative value can only mean that nothing is covered. As the shift only grows, a text
        // once passed is not met again, and one round per text plus a last check is enough.
        float below = -1;
        for (const engine::Rect& t : texts) {
            const float y = box.y + shift;
            // The margin counts only vertically; sideways, boxes that merely touch do not cover
            // each other.
            const bool covers = box.x < t.x + t.width && t.x < box.x + box.width && y < t.y + t.height + margin &&
                                t.y - margin < y + box.height;
            if (covers) below = std::max(below, t.y + t.height + margin - box.y);
        }
        // A clear place that runs off the bottom is refused, and the box stays at its starting
        // place even though it covers something there.
        if (below < 0) return box.y + shift + box.height <= screenHeight ? shift : 0;
        shift = below;
    }
    return 0;
}

void UIUnlockManualTip::StayClearOfTexts() {
    engine::RectTransform* rt = plate.get();
    engine::UICanvas* own = engine::UICanvas::Of(transform());
    if (!rt || !own) return;
    // The authored place is stored once, and the plate is put back there before measuring.
    // Measured from last frame's shifted place, the plate would not return when the text goes
    // away.
    if (!plateHome_) plateHome_ = rt->anchoredPosition();
    rt->SetAnchoredPosition(*plateHome_);
    std::vector<engine::Rect> texts;
    for (engine::UIText* text : world().FindObjectsOfType<engine::UIText>()) {
        if (text->text().empty() || !text->gameObject().activeInHierarchy()) continue;
        engine::UICanvas* canvas = engine::UICanvas::Of(text->transform());
        if (!canvas) continue;
        engine::UICanvas& root = canvas->rootCanvas();
        // Texts under the toast's own root canvas are left out, since otherwise its own title and
        // name would push it down. Canvases that are not in screen space or not drawn do not count
        // either.
        if (&root == &own->rootCanvas() || root.renderMode() != engine::CanvasRenderMode::ScreenSpace ||
            !root.drawEnabled() || !canvas->drawEnabled())
            continue;
        if (auto* box = engine::RectTransform::Of(text->gameObject())) texts.push_back(box->screenRect());
    }
    // Only toasts with a lower show number count, so two toasts cannot push each other down in
    // turn.
    for (UIUnlockManualTip* other : world().FindObjectsOfType<UIUnlockManualTip>())
        if (other != this && other->shownAs_ < shownAs_ && other->plate) texts.push_back(other->plate->screenRect());
    // Rectangles are in screen units and anchored positions in canvas units. At a scale of 2 the
    // margin of 8 becomes 16 on screen, and a screen shift of 88 moves the plate 44 canvas units.
    const float scale = own->rootCanvas().scaleFactor();
    const engine::Vector2 screen = world().Singleton<engine::RenderSystem>().screenSize();
    const float shift = ShiftPastTexts(rt->screenRect(), texts, kTextMargin * scale, screen.y);
    // Screen y runs down and anchored y runs up, hence the subtraction. With no shift the plate is
    // already at home.
    if (shift > 0 && scale > 0) rt->SetAnchoredPosition(*plateHome_ - engine::Vector2{0, shift / scale});
}

// --- the weapon shop's toast --------------------------------------------------------------------

void UIUnlockWeaponTip::Setup(const std::string& key, std::shared_ptr<const engine::Look> sprite) {
    lastTime = engine::Time::time();
    Restart(gameObject());
    // Without a sprite the image keeps the picture it had.
    if (image && sprite) Picture(*image, std::move(sprite), std::nullopt);
    if (text) {
        std::string line = engine::L10n::Term("menu_label_unlockWeaponTip");
        // Only the first "{0}" is replaced by the weapon's translated name; a term without it is
        // shown unchanged.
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
    // Must come before the copies are created, or they would be born under an active parent.
    holder->SetActive(false);
    std::string look;
    // Both copies hang below the holder, so destroying it removes them together. The renderer
    // search has to include inactive objects because the holder is off, and the look's name is
    // copied out before the renderer goes.
    if (auto* p = w->Instantiate(*player, holder)->GetComponent<PlayerObject>(); p && !p->gadget.empty())
        if (const engine::Template* gadget = w->FindTemplate(p->gadget))
            if (auto* r = w->Instantiate(*gadget, holder)->GetComponentInChildren<engine::LookRenderer>(true))
                look = r->lookName();
    w->Destroy(holder);
    return look;
}

void PanelUnlockPlayerTip::Show(Character character, bool isUnlock, int price, engine::Vector3 pos) {
    // An empty result is stored too, so a character without a gadget is not probed again at every
    // show.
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
    // At most one condition is on: 0, or a negative price other than -1 and -2, turns all three
    // off.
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
