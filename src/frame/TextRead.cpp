/*
 * Translates a joined term piece by piece: "a#b" gives both translations with a line break
 * between.
 */
#include "frame/TextRead.h"

#include "engine/l10n/Localization.h"

namespace game {

std::string TextReadLocalised::GetText() const {
    std::string out;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = term.find('#', start);
        // start is 0 only for the first piece, so no break leads the text.
        if (start > 0) out += '\n';
        out += engine::L10n::Term(std::string_view(term).substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

}  // namespace game
