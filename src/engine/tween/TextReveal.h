#pragma once
// Characters of a text as a reader sees them: rich-text tags ("<color=#F00>",
// "</size>", "<b>") are not characters, and a character is one UTF-8 code
// point. A '<' that does not open a tag ("3 < 4") is a character.

#include <cstddef>
#include <string_view>

namespace engine::TextReveal {

size_t VisibleCount(std::string_view text);
// The beginning of the text that shows `count` characters: every tag up to
// the next character stays in it, so tags that close right after the last
// shown character are kept; all of it for a count at or past the end.
std::string_view VisiblePrefix(std::string_view text, size_t count);

}  // namespace engine::TextReveal
