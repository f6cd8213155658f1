#include "engine/tween/TextReveal.h"

namespace engine::TextReveal {

namespace {

// The length of the tag starting at i, or 0 when no tag starts there.
size_t TagAt(std::string_view text, size_t i) {
    if (text[i] != '<') return 0;
    size_t j = i + 1;
    if (j < text.size() && text[j] == '/') ++j;
    if (j >= text.size() || !((text[j] >= 'a' && text[j] <= 'z') || (text[j] >= 'A' && text[j] <= 'Z'))) return 0;
    for (; j < text.size(); ++j) {
        if (text[j] == '>') return j + 1 - i;
        if (text[j] == '<') return 0;
    }
    return 0;
}

bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Walks to the start of character number `count` (or the end); `seen` counts them.
size_t Walk(std::string_view text, size_t count, size_t& seen) {
    seen = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (size_t tag = TagAt(text, i)) {
            i += tag;
            continue;
        }
        if (seen == count) return i;
        ++seen;
        ++i;
        while (i < text.size() && ContinuationByte(text[i])) ++i;
    }
    return i;
}

}  // namespace

size_t VisibleCount(std::string_view text) {
    size_t seen = 0;
    Walk(text, size_t(-1), seen);
    return seen;
}

std::string_view VisiblePrefix(std::string_view text, size_t count) {
    size_t seen = 0;
    return text.substr(0, Walk(text, count, seen));
}

}  // namespace engine::TextReveal
