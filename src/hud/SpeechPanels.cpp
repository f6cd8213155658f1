/*
 * Opens speech bubbles and guide lines and types their text in with a tween. Starting a line
 * resets the timer and the over flag, kills the previous tween and starts a new one; the tween's
 * completion sets the flag, and only then does Update count time and hide the object. The guide
 * also picks a frame and its glyphs, and lets its caller decide whether the line may time out at
 * all.
 */
#include "hud/SpeechPanels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/GlobalConstant.h"
#include "frame/TextRead.h"
#include "frame/services/SFXManager.h"
#include "hud/InputActionIcon.h"

namespace game {
namespace {

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void Show(const engine::Ref<engine::RectTransform>& rt, bool on) {
    if (rt) rt->gameObject().SetActive(on);
}

void PlayChat() {
    if (SFXManager* sfx = SFXManager::SharedInstance()) sfx->PlayGlobalSound(GlobalConstant::KeySoundChat);
}

// Types `text` into `into` over `seconds`, as the bubbles do; `done` runs when it is all there.
engine::Tween TypeIn(engine::GameObject& owner, engine::UIText* into, std::string text, float seconds,
                     std::function<void()> done) {
    // The callback runs after this function has returned, so it holds its own Ref rather than the
    // raw pointer and tests it before each write.
    engine::Ref<engine::UIText> ref = engine::MakeRef(into);
    return engine::Tweens::Reveal(
               std::move(text), seconds,
               [ref](const std::string& shown) {
                   if (ref) ref->SetText(shown);
               },
               &owner)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete(std::move(done));
}

}  // namespace

// --- the speech bubble ------------------------------------------------------------------------

void PanelBubbleMessage::ShowPanel(const ITextRead* reader, IInteraction* t, engine::Vector3 pos, bool isChat) {
    if (panel) panel->transform().SetLocalScale({kScale, kScale, kScale});
    const std::string text = reader ? reader->GetText() : std::string();
    // Returning here keeps the current line, its target and its timer; only the panel's scale has
    // been set again.
    if (text.empty()) return;
    timer = 0;
    gameObject().SetActive(true);
    isChatOver = false;
    if (msg) msg->SetText("");
    // The previous line must stop first, or two tweens would write to the same text and the older
    // one's completion would start the hide countdown while the new line is still typing.
    tweener.Kill();
    tweener = TypeIn(gameObject(), msg.get(), text, kTypeTime, [this] {
        isChatOver = true;
        tweener = {};
    });
    target = t;
    transform().SetPosition(pos);
    if (isChat) PlayChat();
    Show(bgChat, isChat);
    Show(bgNote, !isChat);
}

void PanelBubbleMessage::Update() {
    if (!isChatOver) return;
    timer += engine::Time::deltaTime();
    // Counted from the end of typing, so a bubble stays up for about 1 + 3 = 4 seconds.
    if (timer > kShownFor) gameObject().SetActive(false);
}

// --- the beginners' guide ---------------------------------------------------------------------------

bool PanelChatByBeginnersGuide::Type(const std::string& term, engine::UIText* into, bool overAfter,
                                     std::function<void()> showEndAction) {
    const std::string text = term.empty() ? std::string() : engine::L10n::Term(term);
    if (text.empty()) return false;
    timer = 0;
    gameObject().SetActive(true);
    isChatOver = false;
    if (into) into->SetText("");
    tweener.Kill();
    tweener = TypeIn(gameObject(), into, text, kTypeTime, [this, overAfter, end = std::move(showEndAction)] {
        // The flag and the handle are settled before end runs, because end may open the next line
        // through ShowPanel: doing it afterwards would drop the new tween's handle and could mark
        // its text as finished.
        isChatOver = overAfter;
        tweener = {};
        if (end) end();
    });
    PlayChat();
    return true;
}

void PanelChatByBeginnersGuide::ShowPanel(const std::string& term, const IconInfo& iconInfo,
                                          const IconInfo* iconInfo2, bool over, std::function<void()> showEndAction) {
    Show(chats[0].get(), true);
    Show(chats[1].get(), false);
    if (!Type(term, msg.get(), over, std::move(showEndAction))) return;
    Show(onePlayer.get(), !iconInfo2);
    Show(twoPlayer.get(), iconInfo2 != nullptr);
    // Slot 0 belongs to the one-player row, so a pair fills slots 1 and 2. iconInfo2 is read
    // during this call and not stored.
    if (iconInfo2) {
        SetIconSet(1, iconInfo);
        SetIconSet(2, *iconInfo2);
    } else {
        SetIconSet(0, iconInfo);
    }
}

void PanelChatByBeginnersGuide::ShowPanel(const std::string& term, bool over, std::function<void()> showEndAction) {
    Show(chats[0].get(), false);
    Show(chats[1].get(), true);
    Type(term, msg2.get(), over, std::move(showEndAction));
}

void PanelChatByBeginnersGuide::SetIconSet(int k, const IconInfo& iconInfo) {
    SetIcon(mouseImages[k].get(), joypadImages[k].get(), keyboardObjects[k].get(), switchjoyObjects[k].get(),
            keyboardTexts[k].get(), iconInfo);
}

void PanelChatByBeginnersGuide::SetIcon(engine::UIImage* mouseImage, engine::UIImage* joypadImage,
                                        engine::GameObject* keyboardObject, engine::GameObject* switchjoyObject,
                                        engine::UIText* keyboardText, const IconInfo& iconInfo) {
    // The same widgets serve every line, so all four are hidden first; otherwise the last line's
    // glyph could remain beside the new one.
    Show(keyboardObject, false);
    Show(mouseImage ? &mouseImage->gameObject() : nullptr, false);
    Show(joypadImage ? &joypadImage->gameObject() : nullptr, false);
    Show(switchjoyObject, false);
    if (iconInfo.IsSwitchJoyAndAttack) {
        Show(switchjoyObject, true);
        return;
    }
    // Without a picture, a button name such as "E" goes on the key cap; with no name either, the
    // slot stays blank.
    if (!iconInfo.sprite) {
        if (iconInfo.buttonName.empty()) return;
        if (keyboardText) keyboardText->SetText(iconInfo.buttonName);
        Show(keyboardObject, true);
        return;
    }
    engine::UIImage* image = iconInfo.hardwareName == "Mouse" ? mouseImage : joypadImage;
    if (!image) return;
    image->SetLook(iconInfo.sprite);
    image->SetNativeSize();
    image->gameObject().SetActive(true);
}

void PanelChatByBeginnersGuide::Update() {
    // Stays false for a line opened with over false, so that line never times out.
    if (!isChatOver) return;
    timer += engine::Time::deltaTime();
    if (timer > kShownFor) gameObject().SetActive(false);
}

}  // namespace game
