/*
 * Applies language and platform choices to single elements, mostly once in Awake or Start.
 * ChineseFit alone can be run again, through ChangeSize; the other components don't follow a later
 * change by themselves.
 */
#include "ui/LocaleWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace game {

// Matches a part of the name, so a longer name such as "Chinese (Simplified)" counts as "Chinese".
// Case matters.
bool LanguageIs(engine::World& world, const char* part) {
    return world.Singleton<engine::Localization>().currentLanguage().find(part) != std::string::npos;
}

void ChineseFit::Awake() {
    // Must run before ChangeSize, which restores this size for other languages. A fraction is
    // dropped: 28.5 is kept as 28.
    if (targetText) originalSize = static_cast<int>(targetText->fontSize());
}

void ChineseFit::ChangeSize() {
    if (!targetText) return;
    if (LanguageIs(world(), "Chinese") || LanguageIs(world(), "Japanese")) {
        targetText->SetFontSize(static_cast<float>(size));
        targetText->bestFit = false;
    } else {
        targetText->SetFontSize(static_cast<float>(originalSize));
        targetText->bestFit = true;
    }
}

void ChineseMaterial::Awake() {
    auto* particles = GetComponent<engine::ParticleSystem>();
    if (particles && !cnMaterial.empty() && LanguageIs(world(), "Chinese")) particles->SetMaterial(cnMaterial);
}

void AutoTranslate::Start() {
    auto* text = GetComponent<engine::UIText>();
    if (!text) return;
    auto* localized = GetComponent<engine::LocalizedText>();
    if (!localized) localized = gameObject().AddComponent<engine::LocalizedText>();
    // The term is whatever the text shows at Start, so it has to be in place by then.
    localized->SetTerm(text->text());
}

void SetImageAlphaHit::Awake() {
    if (auto* image = GetComponent<engine::UIImage>()) image->alphaHitTestMinimumThreshold = alphaThreshold;
}

void PlatformUI::Start() {
    if (ps) ps->SetActive(false);
    if (steam) steam->SetActive(true);
}

}  // namespace game
