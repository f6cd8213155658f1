#include "engine/audio/AudioClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Template.h"

namespace engine {
namespace {

using nlohmann::json;
constexpr float kTwoPi = 6.28318530718f;
// A music form plays at most this many sections (the clip is made in full).
constexpr size_t kMaxFormSections = 64;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.05f;
};

struct Voice {
    Wave wave = Wave::Sine;
    float frequency = 440, frequencyEnd = 0;  // 0: no sweep
    float volume = 0.5f, duty = 0.5f;
    Envelope env;
};

float Num(const json& j, const char* k, float def) {
    auto it = j.find(k);
    return it != j.end() && it->is_number() ? it->get<float>() : def;
}

bool ReadWave(const json& j, Wave& w, std::string& err) {
    auto it = j.find("wave");
    std::string s = it != j.end() && it->is_string() ? it->get<std::string>() : "sine";
    if (s == "sine") w = Wave::Sine;
    else if (s == "square") w = Wave::Square;
    else if (s == "triangle") w = Wave::Triangle;
    else if (s == "saw") w = Wave::Saw;
    else if (s == "noise") w = Wave::Noise;
    else {
        err = "unknown wave '" + s + "'";
        return false;
    }
    return true;
}

bool ReadVoice(const json& j, Voice& v, std::string& err) {
    if (!ReadWave(j, v.wave, err)) return false;
    v.frequency = std::max(0.0f, Num(j, "frequency", v.frequency));
    v.frequencyEnd = std::max(0.0f, Num(j, "frequencyEnd", 0));
    v.volume = std::clamp(Num(j, "volume", v.volume), 0.0f, 4.0f);
    v.duty = std::clamp(Num(j, "duty", 0.5f), 0.05f, 0.95f);
    if (auto it = j.find("envelope"); it != j.end() && it->is_object()) {
        v.env.attack = std::max(0.0f, Num(*it, "attack", v.env.attack));
        v.env.decay = std::max(0.0f, Num(*it, "decay", v.env.decay));
        v.env.sustain = std::clamp(Num(*it, "sustain", v.env.sustain), 0.0f, 1.0f);
        v.env.release = std::max(0.0f, Num(*it, "release", v.env.release));
    }
    return true;
}

float EnvelopeAt(const Envelope& e, float t, float length) {
    float level;
    if (t < e.attack) level = e.attack > 0 ? t / e.attack : 1.0f;
    else if (t < e.attack + e.decay) level = 1.0f - (1.0f - e.sustain) * (t - e.attack) / e.decay;
    else level = e.sustain;
    float releaseStart = length - e.release;
    if (e.release > 0 && t > releaseStart) level *= std::max(0.0f, (length - t) / e.release);
    return level;
}

// Adds one voice, `length` seconds from `start`, into `out`.
void Render(const Voice& v, float start, float length, int rate, uint32_t& noise, std::vector<float>& out) {
    size_t first = size_t(std::max(0.0f, start) * float(rate));
    size_t count = size_t(std::max(0.0f, length) * float(rate));
    if (first + count > out.size()) out.resize(first + count, 0.0f);
    double phase = 0;
    float held = 0;
    auto nextNoise = [&] {
        noise = noise * 1664525u + 1013904223u;  // fixed generator: the same clip on every machine
        return float(noise >> 8) / float(1 << 24) * 2.0f - 1.0f;
    };
    for (size_t i = 0; i < count; ++i) {
        float t = float(i) / float(rate);
        float f = v.frequency;
        if (v.frequencyEnd > 0 && v.frequency > 0 && length > 0)
            f = v.frequency * std::pow(v.frequencyEnd / v.frequency, t / length);
        double before = phase;
        phase += double(f) / double(rate);
        float frac = float(phase - std::floor(phase));
        float s = 0;
        switch (v.wave) {
        case Wave::Sine: s = std::sin(kTwoPi * frac); break;
        case Wave::Square: s = frac < v.duty ? 1.0f : -1.0f; break;
        case Wave::Triangle: s = 4.0f * std::fabs(frac - 0.5f) - 1.0f; break;
        case Wave::Saw: s = 2.0f * frac - 1.0f; break;
        case Wave::Noise:
            // Without a frequency, white noise; with one, a new value each cycle (rougher, pitched).
            if (f <= 0 || std::floor(phase) != std::floor(before) || i == 0) held = nextNoise();
            s = held;
            break;
        }
        out[first + i] += s * v.volume * EnvelopeAt(v.env, t, length);
    }
}

uint32_t Hash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ uint8_t(c)) * 16777619u;
    return h;
}

}  // namespace

float NoteFrequency(std::string_view n) {
    if (n.size() < 2) return 0;
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    char letter = char(std::toupper(static_cast<unsigned char>(n[0])));
    if (letter < 'A' || letter > 'G') return 0;
    int semi = semis[letter - 'A'];
    size_t i = 1;
    if (n[i] == '#') {
        ++semi;
        ++i;
    } else if (n[i] == 'b') {
        --semi;
        ++i;
    }
    if (i >= n.size()) return 0;
    int octave = 0;
    bool neg = n[i] == '-';
    if (neg) ++i;
    if (i >= n.size()) return 0;
    for (; i < n.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(n[i]))) return 0;
        octave = octave * 10 + (n[i] - '0');
    }
    if (neg) octave = -octave;
    int midi = (octave + 1) * 12 + semi;
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

std::optional<AudioClip> SynthesizeClip(std::string_view text, std::string name, int rate, std::string* error) {
    std::string err;
    json j = json::parse(text, nullptr, false);
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = rate;
    uint32_t noise = Hash(clip.name);
    auto fail = [&](std::string why) -> std::optional<AudioClip> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    float duration = std::clamp(Num(j, "duration", 0.3f), 0.0f, 60.0f);
    bool any = false;
    if (auto it = j.find("layers"); it != j.end()) {
        if (!it->is_array()) return fail("\"layers\" is a list");
        for (const json& l : *it) {
            if (!l.is_object()) return fail("a layer is an object");
            Voice v;
            if (!ReadVoice(l, v, err)) return fail(err);
            float start = std::clamp(Num(l, "start", 0), 0.0f, 60.0f);
            float length = std::clamp(Num(l, "length", duration - start), 0.0f, 60.0f);
            Render(v, start, length, rate, noise, clip.samples);
            any = true;
        }
        clip.samples.resize(std::max(clip.samples.size(), size_t(duration * float(rate))), 0.0f);
    }
    if (auto it = j.find("sequence"); it != j.end()) {
        if (!it->is_object()) return fail("\"sequence\" is an object");
        float bpm = std::clamp(Num(*it, "bpm", 120), 20.0f, 400.0f);
        float steps = std::clamp(Num(*it, "stepsPerBeat", 2), 1.0f, 16.0f);
        float step = 60.0f / bpm / steps;
        clip.loops = true;
        auto tracks = it->find("tracks");
        if (tracks == it->end() || !tracks->is_array()) return fail("a sequence has \"tracks\"");
        // The form: the sections in the order they play. Without one the
        // sequence is a single section.
        std::vector<std::string> form;
        if (auto f = it->find("form"); f != it->end()) {
            if (!f->is_array() || f->empty()) return fail("\"form\" is a list of section names");
            for (const json& n : *f) {
                if (!n.is_string()) return fail("\"form\" is a list of section names");
                form.push_back(n.get<std::string>());
            }
            if (form.size() > kMaxFormSections) return fail("a form of more than " + std::to_string(kMaxFormSections) + " sections");
        }
        // Each track's notes: one part for every section, or a part per section.
        struct Track {
            Voice voice;
            float octave = 0;
            std::map<std::string, std::vector<std::string>, std::less<>> parts;  // "" for every section
        };
        std::vector<Track> parsed;
        std::map<std::string, size_t, std::less<>> sectionSteps;
        auto tokensOf = [](const std::string& text) {
            std::istringstream in(text);
            std::vector<std::string> tokens;
            for (std::string tok; in >> tok;) tokens.push_back(tok);
            return tokens;
        };
        for (const json& t : *tracks) {
            if (!t.is_object()) return fail("a track is an object");
            Track tr;
            if (!ReadVoice(t, tr.voice, err)) return fail(err);
            tr.octave = Num(t, "octave", 0);
            auto notes = t.find("notes");
            if (notes != t.end() && notes->is_string()) {
                tr.parts[""] = tokensOf(notes->get<std::string>());
            } else if (notes != t.end() && notes->is_object() && !form.empty()) {
                for (const auto& [name, part] : notes->items()) {
                    if (!part.is_string()) return fail("section '" + name + "' of a track is not a string of notes");
                    tr.parts[name] = tokensOf(part.get<std::string>());
                }
            } else {
                return fail(form.empty() ? "a track has \"notes\"" : "a track has \"notes\": a string or sections");
            }
            parsed.push_back(std::move(tr));
        }
        if (form.empty()) form.push_back("");
        for (const std::string& name : form) {
            size_t& n = sectionSteps[name];
            bool named = name.empty();
            for (const Track& tr : parsed) {
                auto p = tr.parts.find(name);
                if (p != tr.parts.end()) named = true;
                else p = tr.parts.find("");
                if (p != tr.parts.end()) n = std::max(n, p->second.size());
            }
            if (!named) return fail("the form names section '" + name + "' that no track has");
        }
        // Every track's part of a section is made once and laid down
        // wherever the form plays that section.
        size_t totalSteps = 0;
        for (const std::string& name : form) totalSteps += sectionSteps[name];
        auto at = [&](size_t stepsBefore) { return size_t(float(stepsBefore) * step * float(rate)); };
        clip.samples.resize(std::max(clip.samples.size(), at(totalSteps)), 0.0f);
        for (const Track& tr : parsed) {
            std::map<std::string, std::vector<float>, std::less<>> made;
            size_t before = 0;
            for (const std::string& name : form) {
                const size_t length = sectionSteps[name];
                auto p = tr.parts.find(name);
                if (p == tr.parts.end()) p = tr.parts.find("");
                if (p != tr.parts.end()) {
                    auto m = made.find(name);
                    if (m == made.end()) {
                        const std::vector<std::string>& tokens = p->second;
                        std::vector<float> buf(at(length) + 1, 0.0f);
                        for (size_t i = 0; i < tokens.size();) {
                            if (tokens[i] == "." || tokens[i] == "-") {
                                ++i;
                                continue;
                            }
                            float f = NoteFrequency(tokens[i]);
                            if (f <= 0) return fail("bad note '" + tokens[i] + "'");
                            size_t len = 1;
                            while (i + len < tokens.size() && tokens[i + len] == "-") ++len;
                            Voice note = tr.voice;
                            note.frequency = f * std::pow(2.0f, tr.octave);
                            note.frequencyEnd = 0;
                            Render(note, float(i) * step, float(len) * step, rate, noise, buf);
                            i += len;
                        }
                        buf.resize(at(tokens.size()));
                        m = made.emplace(name, std::move(buf)).first;
                    }
                    const size_t first = at(before);
                    const std::vector<float>& buf = m->second;
                    for (size_t i = 0; i < buf.size() && first + i < clip.samples.size(); ++i)
                        clip.samples[first + i] += buf[i];
                }
                before += length;
            }
        }
        any = true;
    }
    if (!any) return fail("a recipe has \"layers\" or a \"sequence\"");
    if (auto it = j.find("loop"); it != j.end() && it->is_boolean()) clip.loops = it->get<bool>();
    float volume = std::clamp(Num(j, "volume", 1), 0.0f, 4.0f);
    for (float& s : clip.samples) s = std::clamp(s * volume, -1.0f, 1.0f);
    return clip;
}

std::vector<int16_t> Resample(const AudioClip& clip, float pitch, int outRate, int channels) {
    std::vector<int16_t> out;
    if (clip.samples.empty() || pitch <= 0 || outRate <= 0 || channels <= 0) return out;
    double step = double(clip.sampleRate) * double(pitch) / double(outRate);
    size_t frames = size_t(double(clip.samples.size()) / step);
    out.reserve(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i) {
        double pos = double(i) * step;
        size_t k = size_t(pos);
        float frac = float(pos - double(k));
        float a = clip.samples[std::min(k, clip.samples.size() - 1)];
        float b = clip.samples[std::min(k + 1, clip.samples.size() - 1)];
        auto v = int16_t(std::lround(std::clamp(a + (b - a) * frac, -1.0f, 1.0f) * 32767.0f));
        for (int c = 0; c < channels; ++c) out.push_back(v);
    }
    return out;
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (missing_.count(name)) return nullptr;
    auto bytes = Resources::LoadBytes("audio/" + std::string(name));
    std::string err;
    std::optional<AudioClip> clip;
    if (!bytes) err = "no recipe audio/" + std::string(name) + ".json";
    else clip = SynthesizeClip(*bytes, std::string(name), sampleRate_, &err);
    if (!clip) {
        Log::Warning("Sound '{}' can't be made: {}", name, err);
        missing_.emplace(std::string(name), true);
        return nullptr;
    }
    return Add(std::move(*clip));
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Add(AudioClip clip) {
    std::string name = clip.name;
    missing_.erase(name);
    auto p = std::make_shared<const AudioClip>(std::move(clip));
    clips_[name] = p;
    return p;
}

std::vector<std::string> AudioClipLibrary::AvailableNames() {
    std::vector<std::string> out;
    for (const char* kind : {"sounds", "music"})
        for (const std::string& n : Resources::ListJson(std::string("audio/") + kind)) out.push_back(kind + ("/" + n));
    return out;
}

int AudioClipLibrary::PreloadAll() {
    int n = 0;
    for (const std::string& name : AvailableNames())
        if (Find(name)) ++n;
    return n;
}

}  // namespace engine
