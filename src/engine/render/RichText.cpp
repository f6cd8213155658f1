/*
 * Splits tagged text into plain stretches with the size and colour in force, and counts or cuts it
 * by visible characters. Walk does the scanning for parsing, counting and cutting alike, so they
 * agree on what is a tag and what is text; it asks ReadTag about each candidate and reports
 * stretches to a callback, in source order. The stretches are views into the source, which the cut
 * relies on to find its byte position.
 */
#include "engine/render/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {

// Never 0, so loops that step by it always advance.
size_t Utf8Length(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;  // a stray byte stands alone
}

uint32_t Utf8CodePoint(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = std::min(Utf8Length(c), s.size() - i);
    if (n == 1) return c;
    // The mask drops the lead byte's length bits. For the bytes C3 A9, n is 2 and the mask 0x1F: 3
    // remains, and 3 * 64 + 0x29 gives 0xE9.
    uint32_t cp = c & (0xFF >> (n + 1));
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Unquote(std::string_view v) {
    // At least two characters are required, or a lone quote would match itself as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

enum class TagKind { None, Size, Color, CloseSize, CloseColor };

struct Tag {
    TagKind kind = TagKind::None;
    float size = 0;  // the new size, from the enclosing one
    Color color;
};

bool ReadNumber(std::string_view v, float& out) {
    if (v.empty()) return false;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole value must be a number, so "12abc" fails, and so do "inf" and "nan", which
    // from_chars accepts. A failure may still have written to out.
    return ec == std::errc() && end == v.data() + v.size() && std::isfinite(out);
}

// The tag written between '<' and '>'; None when it is not one of ours.
Tag ReadTag(std::string_view body, float enclosingSize) {
    Tag t;
    if (!body.empty() && body.front() == '/') {
        std::string_view name = body.substr(1);
        if (EqualsIgnoreCase(name, "size")) t.kind = TagKind::CloseSize;
        else if (EqualsIgnoreCase(name, "color")) t.kind = TagKind::CloseColor;
        return t;
    }
    size_t eq = body.find('=');
    if (eq == std::string_view::npos) return t;
    std::string_view name = body.substr(0, eq), value = Unquote(body.substr(eq + 1));
    if (EqualsIgnoreCase(name, "size")) {
        if (value.size() > 2 && EqualsIgnoreCase(value.substr(value.size() - 2), "px")) value.remove_suffix(2);
        float n = 0;
        if (!value.empty() && value.back() == '%') {
            if (!ReadNumber(value.substr(0, value.size() - 1), n)) return t;
            t.size = enclosingSize * n / 100.0f;
        } else if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
            // from_chars takes no leading plus, so the sign is cut off and applied below: inside
            // size 20, "+4" gives 24 and "-4" gives 16.
            if (!ReadNumber(value.substr(1), n)) return t;
            t.size = enclosingSize + (value.front() == '+' ? n : -n);
        } else {
            if (!ReadNumber(value, n)) return t;
            t.size = n;
        }
        t.size = std::max(0.0f, t.size);
        // The kind is set last: each early return above leaves None, which keeps the unreadable
        // tag in the text.
        t.kind = TagKind::Size;
    } else if (EqualsIgnoreCase(name, "color")) {
        std::string v(value);
        if (!Color::FromHex(v.c_str(), t.color) && !ColorByName(value, t.color)) return t;
        t.kind = TagKind::Color;
    }
    return t;
}

// Walks the source, telling `onText` of each stretch of plain text with the
// size and colour in force. Stops early when onText returns false.
template <class F>
void Walk(std::string_view src, float baseSize, F&& onText) {
    // Sizes and colours nest separately, so a closing size tag leaves an open colour alone. The
    // base size stays at the bottom and is never popped, which keeps sizes.back() valid.
    std::vector<float> sizes{baseSize};
    std::vector<Color> colors;
    size_t i = 0;
    while (i < src.size()) {
        size_t lt = src.find('<', i);
        size_t gt = lt == std::string_view::npos ? lt : src.find('>', lt + 1);
        Tag tag;
        if (gt != std::string_view::npos) tag = ReadTag(src.substr(lt + 1, gt - lt - 1), sizes.back());
        // When the brackets hold no tag, only the text up to and including '<' is passed on and
        // the search resumes right behind it. In "a < b <color=red>" the first '<' pairs with the
        // final '>', yet the real tag is still found.
        size_t textEnd = tag.kind == TagKind::None ? (gt == std::string_view::npos ? src.size() : lt + 1) : lt;
        if (textEnd > i) {
            std::optional<Color> c;
            if (!colors.empty()) c = colors.back();
            if (!onText(src.substr(i, textEnd - i), sizes.back(), c)) return;
        }
        switch (tag.kind) {
            case TagKind::None: i = textEnd; continue;
            case TagKind::Size: sizes.push_back(tag.size); break;
            case TagKind::Color: colors.push_back(tag.color); break;
            case TagKind::CloseSize:
                if (sizes.size() > 1) sizes.pop_back();
                break;
            case TagKind::CloseColor:
                if (!colors.empty()) colors.pop_back();
                break;
        }
        i = gt + 1;
    }
}

int CountInText(std::string_view s) {
    int n = 0;
    for (size_t i = 0; i < s.size(); i += Utf8Length(static_cast<unsigned char>(s[i])))
        if (s[i] != '\n') ++n;
    return n;
}

}  // namespace

RichText ParseRichText(std::string_view source, float baseSize, bool tags) {
    RichText out;
    auto add = [&](std::string_view piece, float size, const std::optional<Color>& color) {
        size_t begin = out.text.size();
        out.text.append(piece);
        RichSpan* last = out.spans.empty() ? nullptr : &out.spans.back();
        // Walk may deliver plain text in pieces: "1<2>3" arrives as "1<" and "2>3". Joining equal
        // neighbours makes that one span of five bytes.
        if (last && last->size == size && last->color == color) last->end = out.text.size();
        else out.spans.push_back({begin, out.text.size(), size, color});
        return true;
    };
    if (!tags) add(source, std::max(0.0f, baseSize), std::nullopt);
    else Walk(source, std::max(0.0f, baseSize), add);
    return out;
}

std::string StripRichText(std::string_view source) { return ParseRichText(source, 1).text; }

int CountVisibleCharacters(std::string_view source) {
    int n = 0;
    Walk(source, 1, [&](std::string_view piece, float, const std::optional<Color>&) {
        n += CountInText(piece);
        return true;
    });
    return n;
}

std::string FirstVisibleCharacters(std::string_view source, int count) {
    if (count <= 0) return {};
    int left = count;
    size_t cut = source.size();
    Walk(source, 1, [&](std::string_view piece, float, const std::optional<Color>&) {
        for (size_t i = 0; i < piece.size(); i += Utf8Length(static_cast<unsigned char>(piece[i]))) {
            if (piece[i] == '\n') continue;
            // The cut waits for the next visible character, so tags and line breaks before it are
            // kept: two characters of "ab<color=red>c" give "ab<color=red>". With none left to
            // cut, the whole source is returned.
            if (left == 0) {
                cut = size_t(piece.data() + i - source.data());
                return false;
            }
            --left;
        }
        return true;
    });
    return std::string(source.substr(0, cut));
}

bool ColorByName(std::string_view name, Color& out) {
    struct Named {
        const char* name;
        const char* hex;
    };
    static constexpr Named kNames[] = {
        {"aqua", "#00FFFF"},    {"black", "#000000"},     {"blue", "#0000FF"},   {"brown", "#A52A2A"},
        {"cyan", "#00FFFF"},    {"darkblue", "#0000A0"},  {"fuchsia", "#FF00FF"}, {"green", "#008000"},
        {"grey", "#808080"},    {"gray", "#808080"},      {"lightblue", "#ADD8E6"}, {"lime", "#00FF00"},
        {"magenta", "#FF00FF"}, {"maroon", "#800000"},    {"navy", "#000080"},   {"olive", "#808000"},
        {"orange", "#FFA500"},  {"purple", "#800080"},    {"red", "#FF0000"},    {"silver", "#C0C0C0"},
        {"teal", "#008080"},    {"white", "#FFFFFF"},     {"yellow", "#FFFF00"},
    };
    // The whole name must match; when none does, out is left untouched.
    for (const Named& n : kNames)
        if (EqualsIgnoreCase(name, n.name)) return Color::FromHex(n.hex, out);
    return false;
}

}  // namespace engine
