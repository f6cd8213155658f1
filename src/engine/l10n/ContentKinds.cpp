// The names of text content that data can point at: terms, which English
// (the language every other falls back to) must translate.

#include <memory>

#include "engine/core/ContentRefs.h"
#include "engine/core/World.h"
#include "engine/l10n/Localization.h"

namespace engine {
namespace {

ContentRefs::KindRegistration terms("term", [](std::string_view term) {
    static std::unique_ptr<Localization> english;  // read once when no world is current
    Localization* l10n = nullptr;
    if (World* w = World::Current()) l10n = &w->Singleton<Localization>();
    else {
        if (!english) english = std::make_unique<Localization>();
        l10n = english.get();
    }
    std::string current = l10n->currentLanguage();
    if (current != Localization::kFallbackLanguage) l10n->SetCurrentLanguage(Localization::kFallbackLanguage);
    std::string text;
    bool found = l10n->TryGetTranslation(term, text);
    if (current != Localization::kFallbackLanguage) l10n->SetCurrentLanguage(current);
    return found;
});

}  // namespace
}  // namespace engine
