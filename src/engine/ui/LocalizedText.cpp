/*
 * Writes the term's translation to the UIText on the same object when enabled, given a term or
 * told of a language change; it listens only between OnEnable and OnDisable.
 */
#include "engine/ui/LocalizedText.h"

#include "engine/core/World.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/UIText.h"

namespace engine {

void LocalizedText::SetTerm(std::string term) {
    term_ = std::move(term);
    Refresh();
}

void LocalizedText::Refresh() {
    if (term_.empty()) return;
    if (UIText* t = GetComponent<UIText>()) t->SetText(L10n::Term(term_));
}

void LocalizedText::OnEnable() {
    connection_ = world().Singleton<Localization>().languageChanged.Connect([this] { Refresh(); });
    // Catches up with language changes missed while disabled.
    Refresh();
}

void LocalizedText::OnDisable() {
    if (connection_) world().Singleton<Localization>().languageChanged.Disconnect(connection_);
    connection_ = 0;
}

}  // namespace engine
