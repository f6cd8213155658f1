#include "creatures/BuffText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>


namespace game {
namespace {

// The word characters of the name: ASCII letters, digits and "_".
bool IsWord(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The first run of word characters. (Whether a "(" follows it or not, the
// leftmost match of "\w+(?=\()|\w+" is the first run, taken whole.)
std::string_view ClassName(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size() && !IsWord(text[begin])) ++begin;
    size_t end = begin;
    while (end < text.size() && IsWord(text[end])) ++end;
    return text.substr(begin, end - begin);
}

// The first match of "(?<=\()(.+?)(?=\))": after some "(", the shortest
// non-empty run of characters other than a line break that ends before a
// ")". One pass: a start that fails at a line break fails for every start up
// to it, and one that reaches the end fails for every later start.
std::string_view ArgumentText(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '(' || i + 1 >= text.size()) {
            ++i;
            continue;
        }
        size_t start = i + 1;
        if (text[start] == '\n') {
            i = start + 1;
            continue;
        }
        size_t k = start + 1;
        while (k < text.size() && text[k] != ')' && text[k] != '\n') ++k;
        if (k >= text.size()) return {};
        if (text[k] == ')') return text.substr(start, k - start);
        i = k + 1;  // a line break: no start before it can reach a ")"
    }
    return {};
}

bool EqualsNoCase(std::string_view s, std::string_view lower) {
    if (s.size() != lower.size()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

std::optional<bool> ReadBool(std::string_view piece) {
    piece = Trim(piece);
    if (EqualsNoCase(piece, "true")) return true;
    if (EqualsNoCase(piece, "false")) return false;
    return std::nullopt;
}

// A trimmed piece without a leading "+" (from_chars reads "-" but not "+");
// nothing when a sign is not followed by a digit or a point.
std::optional<std::string_view> Number(std::string_view piece) {
    piece = Trim(piece);
    std::string_view rest = piece;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) rest.remove_prefix(1);
    if (rest.empty() || !(IsDigit(rest.front()) || rest.front() == '.')) return std::nullopt;
    if (piece.front() == '+') piece.remove_prefix(1);
    return piece;
}

// Decimal digits after an optional sign.
std::optional<int32_t> ReadInt(std::string_view piece) {
    std::optional<std::string_view> number = Number(piece);
    if (!number) return std::nullopt;
    const char* end = number->data() + number->size();
    int32_t value = 0;
    auto [stop, ec] = std::from_chars(number->data(), end, value);
    if (ec != std::errc() || stop != end) return std::nullopt;
    return value;
}

// [sign] (digits [. digits] | . digits) [e [sign] digits], with a point
// whatever the language; no "inf" or "nan" spelled out, and nothing beyond
// the range of a float.
std::optional<float> ReadDecimal(std::string_view piece) {
    std::optional<std::string_view> number = Number(piece);
    if (!number) return std::nullopt;
    std::string_view s = *number;
    size_t i = s.front() == '-' ? 1 : 0;
    size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    double value = 0;
    auto [stop, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || stop != s.data() + s.size()) return std::nullopt;
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return float(value);
}

BuffValue ReadValue(std::string_view piece) {
    if (auto b = ReadBool(piece)) return *b;
    if (auto i = ReadInt(piece)) return *i;
    if (auto f = ReadDecimal(piece)) return *f;
    return std::string(piece);
}

void AppendValue(std::string& out, const BuffValue& value) {
    char buf[64];
    std::to_chars_result r{buf, std::errc()};
    if (const auto* b = std::get_if<bool>(&value)) {
        out += *b ? "True" : "False";
        return;
    }
    if (const auto* i = std::get_if<int32_t>(&value)) r = std::to_chars(buf, buf + sizeof buf, *i);
    else if (const auto* f = std::get_if<float>(&value))
        r = std::to_chars(buf, buf + sizeof buf, *f, std::chars_format::general, 7);
    else {
        out += std::get<std::string>(value);
        return;
    }
    out.append(buf, r.ptr);
}

}  // namespace

std::string WriteBuffText(std::string_view className, const std::vector<BuffValue>& values) {
    std::string out(className);
    out += '(';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        AppendValue(out, values[i]);
    }
    out += ')';
    return out;
}

std::optional<BuffTextParts> ReadBuffText(std::string_view text) {
    if (text.empty() || text.size() > kMaxBuffTextLength) return std::nullopt;
    std::string_view name = ClassName(text);
    if (name.empty()) return std::nullopt;
    BuffTextParts parts;
    parts.className = std::string(name);
    std::string_view args = ArgumentText(text);
    if (args.empty()) return parts;
    for (;;) {
        size_t comma = args.find(',');
        parts.args.push_back(ReadValue(args.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        args.remove_prefix(comma + 1);
    }
    return parts;
}

}  // namespace game
