#include "engine/render/Text.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr uint64_t kKeepFrames = 300;

// Length in bytes of the UTF-8 sequence starting with byte c (1 for stray bytes).
size_t Utf8Len(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}

uint32_t CodePoint(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = std::min(Utf8Len(c), s.size() - i);
    if (n == 1) return c;
    uint32_t cp = c & (0xFF >> (n + 1));
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

// Ideographic scripts break between any two characters.
bool BreaksAnywhere(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Pieces of a paragraph that may not be split further unless one alone is too wide.
std::vector<std::string_view> Tokens(std::string_view p) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < p.size()) {
        size_t start = i;
        size_t n = Utf8Len(static_cast<unsigned char>(p[i]));
        uint32_t cp = CodePoint(p, i);
        if (cp == ' ' || BreaksAnywhere(cp)) {
            i += n;
        } else {
            while (i < p.size()) {
                uint32_t c = CodePoint(p, i);
                if (c == ' ' || BreaksAnywhere(c)) break;
                i += Utf8Len(static_cast<unsigned char>(p[i]));
            }
        }
        out.push_back(p.substr(start, std::min(i, p.size()) - start));
        i = std::min(i, p.size());
    }
    return out;
}

std::string_view TrimEndSpaces(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

std::vector<TextLine> WrapText(std::string_view text, float maxWidth,
                               const std::function<float(std::string_view)>& measure) {
    std::vector<TextLine> lines;
    std::string cur;
    auto flush = [&] {
        std::string_view done = TrimEndSpaces(cur);
        lines.push_back({std::string(done), measure(done)});
        cur.clear();
    };
    size_t pos = 0;
    while (true) {
        size_t nl = text.find('\n', pos);
        std::string_view para = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        if (maxWidth <= 0) {
            cur = std::string(para);
        } else {
            bool wrapped = false;
            for (std::string_view tok : Tokens(para)) {
                if (wrapped && cur.empty() && tok == " ") continue;  // no spaces at the start of a wrapped line
                std::string trial = cur + std::string(tok);
                if (measure(TrimEndSpaces(trial)) <= maxWidth) {
                    cur = std::move(trial);
                    continue;
                }
                if (!TrimEndSpaces(cur).empty()) {
                    flush();
                    wrapped = true;
                    if (tok == " ") continue;
                    if (measure(tok) <= maxWidth) {
                        cur = std::string(tok);
                        continue;
                    }
                }
                // One token wider than a line: split it between characters.
                for (size_t i = 0; i < tok.size();) {
                    size_t n = std::min(Utf8Len(static_cast<unsigned char>(tok[i])), tok.size() - i);
                    std::string next = cur + std::string(tok.substr(i, n));
                    if (!TrimEndSpaces(cur).empty() && measure(next) > maxWidth) {
                        flush();
                        wrapped = true;
                        continue;
                    }
                    cur = std::move(next);
                    i += n;
                }
            }
        }
        flush();
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return lines;
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_Init() == 0) ttfStarted_ = true;
    else Log::Warning("No text: {}", TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [k, v] : lines_)
        if (v.texture) SDL_DestroyTexture(v.texture);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

int TextCache::ClampSize(float pixels) { return std::clamp(int(pixels + 0.5f), 4, 256); }

bool TextCache::fontLoaded() { return Font(24) != nullptr; }

TTF_Font* TextCache::Font(int pixelSize) {
    if (!ttfStarted_ || fontFailed_) return nullptr;
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    // The font's point size at 72 dpi is its pixel size; its line height is a bit more.
    TTF_Font* f = TTF_OpenFont(BuildPaths::FontFile(), std::max(1, pixelSize * 100 / 117));
    if (!f) {
        Log::Error("Can't open the font {}: {}", BuildPaths::FontFile(), TTF_GetError());
        fontFailed_ = true;
        return nullptr;
    }
    fonts_[pixelSize] = f;
    return f;
}

float TextCache::Measure(std::string_view text, int pixelSize) {
    TTF_Font* f = Font(pixelSize);
    if (!f || text.empty()) return 0;
    int w = 0, h = 0;
    std::string s(text);
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return float(w);
}

const TextCache::LineTexture* TextCache::Line(std::string_view text, int pixelSize) {
    if (text.empty()) return nullptr;
    std::string key = std::to_string(pixelSize) + '\x1f' + std::string(text);
    if (auto it = lines_.find(key); it != lines_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = Font(pixelSize);
    if (!f) return nullptr;
    std::string s(text);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return nullptr;
    LineTexture lt;
    lt.texture = SDL_CreateTextureFromSurface(renderer_, surf);
    lt.width = surf->w;
    lt.height = surf->h;
    lt.lastUsed = frame_;
    SDL_FreeSurface(surf);
    if (!lt.texture) return nullptr;
    SDL_SetTextureBlendMode(lt.texture, SDL_BLENDMODE_BLEND);
    return &(lines_[key] = lt);
}

const std::vector<TextLine>& TextCache::Layout(std::string_view text, int pixelSize, float wrapPixels) {
    std::string key = std::to_string(pixelSize) + '\x1f' + std::to_string(int(wrapPixels)) + '\x1f' + std::string(text);
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        LayoutEntry e;
        e.lines = WrapText(text, wrapPixels, [&](std::string_view s) { return Measure(s, pixelSize); });
        it = layouts_.emplace(std::move(key), std::move(e)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.lines;
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = layouts_.begin(); it != layouts_.end();)
        it = frame_ - it->second.lastUsed > kKeepFrames ? layouts_.erase(it) : std::next(it);
}

}  // namespace engine
