#pragma once
// Rich-text tags inside a text: styling, not characters. Measurement, line
// breaking and reveals count only what is left once the tags are taken out.
//
//   <size=24>   an absolute line height, in the text's own units
//   <size=150%> a share of the enclosing size
//   <size=+4>   the enclosing size plus (or minus, "-4") so many units
//   <color=#RRGGBB> or <color=#RRGGBBAA>, or a colour name: <color=red>
//   </size>, </color> close the innermost open tag of their kind
//
// A name may be quoted (<color="red">). Anything else between angle
// brackets, and a tag whose value cannot be read, stays in the text as typed;
// closing tags with nothing open, and tags left open at the end, are fine.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One stretch of the plain text with the same size and colour.
struct RichSpan {
    size_t begin = 0, end = 0;  // bytes of RichText::text
    float size = 0;             // line height, the text's units (never below 0)
    std::optional<Color> color;  // set by a colour tag; else the text's own colour
};

struct RichText {
    std::string text;  // tags taken out
    std::vector<RichSpan> spans;  // in order, covering the whole text
};

// With `tags` false the text is one span, as typed.
RichText ParseRichText(std::string_view source, float baseSize, bool tags = true);
// The text without its tags.
std::string StripRichText(std::string_view source);
// Characters that a reader sees: code points without tags and line breaks.
int CountVisibleCharacters(std::string_view source);
// The source cut after its first `count` visible characters, keeping the
// tags before the cut (a typewriter reveal by text).
std::string FirstVisibleCharacters(std::string_view source, int count);
// Named colours of the tags ("red", "white", "yellow", ...), case ignored.
bool ColorByName(std::string_view name, Color& out);

// UTF-8 helpers shared by the text code.
size_t Utf8Length(unsigned char lead);
uint32_t Utf8CodePoint(std::string_view s, size_t i);

}  // namespace engine
