/*
 * Turns JSON sound recipes into mono float samples and keeps the resulting clips by name. A recipe
 * is first read and checked in full, then its samples are made at once or put off in a shared work
 * object that knows its frame count beforehand. Put-off samples are made by whoever comes first: a
 * caller asking for them, who then waits, or the worker thread, which the library feeds while
 * background making is on. Mixing depends only on the recipe, the clip name and the rate, so the
 * thread that does it doesn't affect the result.
 */
#include "engine/audio/AudioClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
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
    // Seconds, except sustain, which is a level from 0 to 1.
    float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.05f;
};

struct Voice {
    Wave wave = Wave::Sine;
    float frequency = 440, frequencyEnd = 0;  // 0: no sweep
    float volume = 0.5f, duty = 0.5f;
    Envelope env;
};

// A missing key or a value that isn't a number quietly gives the default, so only the callers'
// clamps limit what a recipe can set.
float Num(const json& j, const char* k, float def) {
    auto it = j.find(k);
    return it != j.end() && it->is_number() ? it->get<float>() : def;
}

// A missing or non-string wave means sine; only an unknown name is refused.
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

// Out-of-range numbers are pulled into range rather than refused, so an unknown wave is the only
// way this fails. Keys left out keep the defaults of the Voice passed in.
bool ReadVoice(const json& j, Voice& v, std::string& err) {
    if (!ReadWave(j, v.wave, err)) return false;
    // Zero stays allowed because noise without a frequency is white noise.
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

// The samples a voice takes, `length` seconds from `start`.
struct Span {
    size_t first, count;
};
// Truncates start and length separately. FramesOf uses the same function, so the count it
// foretells agrees with what Render writes.
Span SpanOf(float start, float length, int rate) {
    return {size_t(std::max(0.0f, start) * float(rate)), size_t(std::max(0.0f, length) * float(rate))};
}

// Adds one voice, `length` seconds from `start`, into `out`.
void Render(const Voice& v, float start, float length, int rate, uint32_t& noise, std::vector<float>& out) {
    const auto [first, count] = SpanOf(start, length, rate);
    // Grows the buffer but never shrinks it, and the samples are added below, so voices may
    // overlap and come in any order of start.
    if (first + count > out.size()) out.resize(first + count, 0.0f);
    double phase = 0;
    float held = 0;
    auto nextNoise = [&] {
        // The generator's state belongs to the caller and runs on from voice to voice, so changing
        // the order of Render calls changes the noise that later voices get.
        noise = noise * 1664525u + 1013904223u;  // fixed generator: the same clip on every machine
        // The top 24 bits fit a float exactly and map to the range from -1 up to, but not
        // including, 1.
        return float(noise >> 8) / float(1 << 24) * 2.0f - 1.0f;
    };
    for (size_t i = 0; i < count; ++i) {
        float t = float(i) / float(rate);
        float f = v.frequency;
        if (v.frequencyEnd > 0 && v.frequency > 0 && length > 0)
            f = v.frequency * std::pow(v.frequencyEnd / v.frequency, t / length);
        double before = phase;
        // Phase is summed sample by sample, since f * t would jump about when the frequency
        // sweeps. A double keeps the small steps exact enough over long notes.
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

// Gives the noise seed for a clip name. The cast to uint8_t makes the result the same whether char
// is signed or not.
uint32_t Hash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ uint8_t(c)) * 16777619u;
    return h;
}

}  // namespace

// Returns 0 for anything that isn't a note, which ReadRecipe relies on to refuse bad tokens. A
// note is a letter in either case, an optional # or lowercase b, then an octave that may be
// negative. "A4" gives semitone 9 and (4 + 1) * 12 + 9 = 69, so 440 Hz; "Bb3" gives 58, about 233
// Hz.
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
        // May go below 0 for "Cb", which then falls into the octave beneath: "Cb4" is 59, the same
        // as "B3".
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

namespace {

// A recipe read and checked: everything needed to make its samples, on any thread.
struct ClipRecipe {
    struct Layer {
        Voice voice;
        float start = 0, length = 0;
    };
    struct Track {
        Voice voice;
        float octave = 0;
        std::map<std::string, std::vector<std::string>, std::less<>> parts;  // "" for every section
    };
    bool hasLayers = false;
    // Seconds, and only a minimum: a layer that ends later makes the clip longer.
    float duration = 0.3f;
    std::vector<Layer> layers;
    bool hasSequence = false;
    float step = 0;                  // seconds a step
    std::vector<std::string> form;   // the sections in the order they play
    // The longest part any track plays in the section; shorter parts are followed by silence.
    std::map<std::string, size_t, std::less<>> sectionSteps;
    // Counts a section again each time the form repeats it.
    size_t totalSteps = 0;
    std::vector<Track> tracks;
    bool loops = false;
    float volume = 1;

    // Positions are worked out from the whole step count instead of adding up rounded step
    // lengths, so rounding doesn't pile up along a piece. With a step of 0.25 s at 44100, step 3
    // starts at sample 33075.
    size_t At(size_t stepsBefore, int rate) const { return size_t(float(stepsBefore) * step * float(rate)); }
    // The part a track plays in a section, or nullptr for silence.
    const std::vector<std::string>* PartOf(const Track& t, std::string_view section) const {
        auto p = t.parts.find(section);
        if (p == t.parts.end()) p = t.parts.find("");
        return p != t.parts.end() ? &p->second : nullptr;
    }
};

// Checks everything before any sample is made, so MakeSamples has no failure of its own to report.
// On nullopt, err holds the reason.
std::optional<ClipRecipe> ReadRecipe(std::string_view text, std::string& err) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which is tested below.
    json j = json::parse(text, nullptr, false);
    ClipRecipe r;
    auto fail = [&](std::string why) -> std::optional<ClipRecipe> {
        err = std::move(why);
        return std::nullopt;
    };
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    r.duration = std::clamp(Num(j, "duration", 0.3f), 0.0f, 60.0f);
    if (auto it = j.find("layers"); it != j.end()) {
        if (!it->is_array()) return fail("\"layers\" is a list");
        for (const json& l : *it) {
            if (!l.is_object()) return fail("a layer is an object");
            ClipRecipe::Layer layer;
            if (!ReadVoice(l, layer.voice, err)) return std::nullopt;
            layer.start = std::clamp(Num(l, "start", 0), 0.0f, 60.0f);
            // Without a length the layer runs to the end of the duration: 0.3 with a start of 0.1
            // gives 0.2. A start past the duration gives a negative default, which the clamp turns
            // into 0.
            layer.length = std::clamp(Num(l, "length", r.duration - layer.start), 0.0f, 60.0f);
            r.layers.push_back(layer);
        }
        r.hasLayers = true;
    }
    if (auto it = j.find("sequence"); it != j.end()) {
        if (!it->is_object()) return fail("\"sequence\" is an object");
        float bpm = std::clamp(Num(*it, "bpm", 120), 20.0f, 400.0f);
        float steps = std::clamp(Num(*it, "stepsPerBeat", 2), 1.0f, 16.0f);
        // At 120 beats a minute and 2 steps a beat, a step is 60 / 120 / 2 = 0.25 seconds.
        r.step = 60.0f / bpm / steps;
        // Sequences loop unless the recipe's own "loop" says otherwise, which is read further
        // down; plain layers don't.
        r.loops = true;
        auto tracks = it->find("tracks");
        if (tracks == it->end() || !tracks->is_array()) return fail("a sequence has \"tracks\"");
        // Without a form the sequence is a single section.
        if (auto f = it->find("form"); f != it->end()) {
            if (!f->is_array() || f->empty()) return fail("\"form\" is a list of section names");
            for (const json& n : *f) {
                if (!n.is_string()) return fail("\"form\" is a list of section names");
                r.form.push_back(n.get<std::string>());
            }
            if (r.form.size() > kMaxFormSections) return fail("a form of more than " + std::to_string(kMaxFormSections) + " sections");
        }
        // Each track's notes: one part for every section, or a part per section.
        auto tokensOf = [](const std::string& text) {
            // Tokens are split on white space, so extra blanks or line breaks between notes don't
            // count as steps.
            std::istringstream in(text);
            std::vector<std::string> tokens;
            for (std::string tok; in >> tok;) tokens.push_back(tok);
            return tokens;
        };
        // Sections by name are accepted only with a form, since without one nothing would say when
        // to play them.
        const bool sections = !r.form.empty();
        for (const json& t : *tracks) {
            if (!t.is_object()) return fail("a track is an object");
            ClipRecipe::Track tr;
            if (!ReadVoice(t, tr.voice, err)) return std::nullopt;
            tr.octave = Num(t, "octave", 0);
            auto notes = t.find("notes");
            if (notes != t.end() && notes->is_string()) {
                tr.parts[""] = tokensOf(notes->get<std::string>());
            } else if (notes != t.end() && notes->is_object() && sections) {
                for (const auto& [name, part] : notes->items()) {
                    if (!part.is_string()) return fail("section '" + name + "' of a track is not a string of notes");
                    tr.parts[name] = tokensOf(part.get<std::string>());
                }
            } else {
                return fail(sections ? "a track has \"notes\": a string or sections" : "a track has \"notes\"");
            }
            r.tracks.push_back(std::move(tr));
        }
        // The unnamed section stands in for a missing form, so the code below and MakeSamples can
        // treat both cases alike. It must come after the tracks are read, as they test whether a
        // form was given.
        if (r.form.empty()) r.form.push_back("");
        for (const std::string& name : r.form) {
            // A section repeated in the form comes through here again, which leaves the maximum
            // unchanged.
            size_t& n = r.sectionSteps[name];
            // A name counts as known only if some track has a part under that very name; a track's
            // part for every section doesn't make it known.
            bool named = name.empty();
            for (const ClipRecipe::Track& tr : r.tracks) {
                if (tr.parts.count(name)) named = true;
                if (const auto* part = r.PartOf(tr, name)) n = std::max(n, part->size());
            }
            if (!named) return fail("the form names section '" + name + "' that no track has");
        }
        // With sections A of 16 steps and B of 8, the form A B A comes to 40.
        for (const std::string& name : r.form) r.totalSteps += r.sectionSteps[name];
        // Every note that plays has a pitch.
        for (const ClipRecipe::Track& tr : r.tracks)
            for (const std::string& name : r.form)
                if (const auto* part = r.PartOf(tr, name))
                    for (const std::string& tok : *part)
                        if (tok != "." && tok != "-" && NoteFrequency(tok) <= 0) return fail("bad note '" + tok + "'");
        r.hasSequence = true;
    }
    if (!r.hasLayers && !r.hasSequence) return fail("a recipe has \"layers\" or a \"sequence\"");
    if (auto it = j.find("loop"); it != j.end() && it->is_boolean()) r.loops = it->get<bool>();
    r.volume = std::clamp(Num(j, "volume", 1), 0.0f, 4.0f);
    return r;
}

// The number of samples a recipe makes at `rate`, without making them.
size_t FramesOf(const ClipRecipe& r, int rate) {
    size_t n = 0;
    if (r.hasLayers) {
        for (const ClipRecipe::Layer& l : r.layers) {
            Span s = SpanOf(l.start, l.length, rate);
            n = std::max(n, s.first + s.count);
        }
        n = std::max(n, size_t(r.duration * float(rate)));
    }
    if (r.hasSequence) n = std::max(n, r.At(r.totalSteps, rate));
    return n;
}

// Makes a recipe's samples; nullopt when `stop` was raised on the way.
std::optional<std::vector<float>> MakeSamples(const ClipRecipe& r, std::string_view name, int rate,
                                              const std::atomic<bool>* stop) {
    std::vector<float> samples;
    uint32_t noise = Hash(name);
    auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    if (r.hasLayers) {
        for (const ClipRecipe::Layer& l : r.layers) Render(l.voice, l.start, l.length, rate, noise, samples);
        samples.resize(std::max(samples.size(), size_t(r.duration * float(rate))), 0.0f);
    }
    if (r.hasSequence) {
        samples.resize(std::max(samples.size(), r.At(r.totalSteps, rate)), 0.0f);
        // Every track's part of a section is made once and laid down
        // wherever the form plays that section.
        for (const ClipRecipe::Track& tr : r.tracks) {
            // Kept per track, because each track has its own voice and notes. Making a part once
            // also means that its noise is the same at every repeat.
            std::map<std::string, std::vector<float>, std::less<>> made;
            size_t before = 0;
            for (const std::string& name : r.form) {
                const size_t length = r.sectionSteps.at(name);
                if (const auto* part = r.PartOf(tr, name)) {
                    auto m = made.find(name);
                    if (m == made.end()) {
                        if (stopped()) return std::nullopt;
                        const std::vector<std::string>& tokens = *part;
                        std::vector<float> buf(r.At(length, rate) + 1, 0.0f);
                        for (size_t i = 0; i < tokens.size();) {
                            // A "-" reaches this point only when no note comes before it to
                            // lengthen, and then it is silent like ".".
                            if (tokens[i] == "." || tokens[i] == "-") {
                                ++i;
                                continue;
                            }
                            size_t len = 1;
                            while (i + len < tokens.size() && tokens[i + len] == "-") ++len;
                            Voice note = tr.voice;
                            // The track's octave shifts by doubling: -1 turns A4 into 220 Hz.
                            // Fractions work too.
                            note.frequency = NoteFrequency(tokens[i]) * std::pow(2.0f, tr.octave);
                            // A sweep set on a track's voice is not used for its notes.
                            note.frequencyEnd = 0;
                            Render(note, float(i) * r.step, float(len) * r.step, rate, noise, buf);
                            i += len;
                        }
                        // Cuts the part to its own step count, dropping the spare sample and
                        // whatever rounding added, before it is kept for reuse.
                        buf.resize(r.At(tokens.size(), rate));
                        m = made.emplace(name, std::move(buf)).first;
                    }
                    const size_t first = r.At(before, rate);
                    const std::vector<float>& buf = m->second;
                    // Positions are truncated from floats, so the bound keeps the last section
                    // inside the clip.
                    for (size_t i = 0; i < buf.size() && first + i < samples.size(); ++i) samples[first + i] += buf[i];
                }
                // Advances by the section's length even when this track is silent or its part is
                // shorter, which keeps the tracks in step.
                before += length;
            }
        }
    }
    // Clamping comes last, after all voices are summed, so the recipe's volume can bring a loud
    // mix back into range before it is cut off.
    for (float& s : samples) s = std::clamp(s * r.volume, -1.0f, 1.0f);
    return samples;
}

// LaterForMusic puts off only recipes with a sequence; those with layers alone are made at once.
enum class When { Now, Later, LaterForMusic };

std::optional<AudioClip> ReadClip(std::string_view text, std::string name, int rate, std::string* error, When when) {
    std::string err;
    std::optional<ClipRecipe> recipe = ReadRecipe(text, err);
    if (!recipe) {
        if (error) *error = std::move(err);
        return std::nullopt;
    }
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = rate;
    clip.loops = recipe->loops;
    if (when == When::Now || (when == When::LaterForMusic && !recipe->hasSequence)) {
        // With no stop flag MakeSamples always returns samples, so the optional can be read
        // directly.
        clip.samples = *MakeSamples(*recipe, clip.name, rate, nullptr);
        return clip;
    }
    const size_t frames = FramesOf(*recipe, rate);
    // Copies of the clip share this work, so the samples are made once for all of them.
    clip.work = std::make_shared<ClipWork>(std::move(*recipe), clip.name, rate, frames);
    return clip;
}

}  // namespace

// The samples of a planned clip: waiting until someone makes them, then done for good.
struct ClipWork {
    ClipWork(ClipRecipe r, std::string n, int rt, size_t f) : recipe(std::move(r)), name(std::move(n)), rate(rt), frames(f) {}

    const ClipRecipe recipe;
    const std::string name;
    const int rate;
    const size_t frames;

    // Waiting goes to Making and then to Done, or back to Waiting after a stop. Done is final.
    enum class State { Waiting, Making, Done };
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Waiting;
    std::vector<float> samples;  // set once, when Done

    // Makes the samples unless someone has begun them. A stop on the way
    // leaves them waiting for their next maker.
    void Make(const std::atomic<bool>* stop) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (state != State::Waiting) return;
            state = State::Making;
        }
        // Runs without the lock, so Done() can answer while samples are being made; the Making
        // state keeps a second maker out.
        std::optional<std::vector<float>> made = MakeSamples(recipe, name, rate, stop);
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (made) samples = std::move(*made);
            state = made ? State::Done : State::Waiting;
        }
        // Also needed after a stop: a waiter in Get then finds the work Waiting and makes the
        // samples itself.
        changed.notify_all();
    }

    // Blocks until the samples exist, making them on the calling thread if nobody has begun. The
    // reference stays valid without the lock as long as this object lives, since the samples don't
    // change once Done.
    const std::vector<float>& Get() {
        std::unique_lock<std::mutex> lock(mutex);
        while (state != State::Done) {
            if (state == State::Waiting) {
                lock.unlock();
                // Another thread may begin between the unlock and this call; Make then returns at
                // once and the loop goes on to wait.
                Make(nullptr);
                lock.lock();
            } else {
                changed.wait(lock, [this] { return state != State::Making; });
            }
        }
        return samples;
    }

    bool Done() {
        std::lock_guard<std::mutex> lock(mutex);
        return state == State::Done;
    }
};

size_t AudioClip::frameCount() const { return work ? work->frames : samples.size(); }
const std::vector<float>& AudioClip::Samples() const { return work ? work->Get() : samples; }
bool AudioClip::ready() const { return !work || work->Done(); }

std::optional<AudioClip> SynthesizeClip(std::string_view text, std::string name, int rate, std::string* error) {
    return ReadClip(text, std::move(name), rate, error, When::Now);
}

std::optional<AudioClip> PlanClip(std::string_view text, std::string name, int rate, std::string* error) {
    return ReadClip(text, std::move(name), rate, error, When::Later);
}

// --- the worker -------------------------------------------------------------

struct ClipMaker::Jobs {
    std::mutex mutex;
    std::condition_variable wake;
    // Weak, so a queued clip that everyone has let go of isn't kept alive or made for nothing.
    std::deque<std::weak_ptr<ClipWork>> queue;
    std::atomic<bool> stop{false};
};

ClipMaker::ClipMaker() = default;

ClipMaker::~ClipMaker() {
    // Without jobs no thread was ever started, so there is nothing to join.
    if (!jobs_) return;
    {
        std::lock_guard<std::mutex> lock(jobs_->mutex);
        // Set under the lock so the worker can't miss it between testing its condition and going
        // to sleep. The same flag also cuts short the synthesis in progress.
        jobs_->stop = true;
    }
    jobs_->wake.notify_all();
    thread_.join();
}

void ClipMaker::Queue(const std::shared_ptr<ClipWork>& work) {
    if (!work) return;
    if (!jobs_) {
        // The thread starts with the first job, and the jobs must exist before it because Run uses
        // them right away. This test isn't under a lock, so calls to Queue and Hurry must not
        // overlap.
        jobs_ = std::make_unique<Jobs>();
        thread_ = std::thread([this] { Run(); });
    }
    {
        std::lock_guard<std::mutex> lock(jobs_->mutex);
        jobs_->queue.push_back(work);
    }
    jobs_->wake.notify_one();
}

void ClipMaker::Hurry(const std::shared_ptr<ClipWork>& work) {
    if (!work) return;
    if (!jobs_) return Queue(work);
    {
        std::lock_guard<std::mutex> lock(jobs_->mutex);
        auto& q = jobs_->queue;
        // Takes out earlier entries for the same work so it isn't queued twice. If the worker is
        // already making it, the new entry does no harm: Make returns when the state isn't
        // Waiting.
        q.erase(std::remove_if(q.begin(), q.end(), [&](const std::weak_ptr<ClipWork>& w) { return w.lock() == work; }),
                q.end());
        q.push_front(work);
    }
    jobs_->wake.notify_one();
}

void ClipMaker::Run() {
    for (;;) {
        std::shared_ptr<ClipWork> work;
        {
            std::unique_lock<std::mutex> lock(jobs_->mutex);
            jobs_->wake.wait(lock, [this] { return jobs_->stop || !jobs_->queue.empty(); });
            if (jobs_->stop) return;
            work = jobs_->queue.front().lock();  // nothing when nobody holds the clip any more
            jobs_->queue.pop_front();
        }
        // Called with the queue unlocked, so clips can be added or hurried meanwhile. The shared
        // pointer keeps the work alive until it is finished.
        if (work) work->Make(&jobs_->stop);
    }
}

// Reads the clip at a new speed with linear interpolation and writes the same value to each
// channel, interleaved. It blocks if the clip's samples aren't made yet. Empty samples or a pitch,
// rate or channel count of zero or less give an empty result.
std::vector<int16_t> Resample(const AudioClip& clip, float pitch, int outRate, int channels) {
    std::vector<int16_t> out;
    const std::vector<float>& samples = clip.Samples();
    if (samples.empty() || pitch <= 0 || outRate <= 0 || channels <= 0) return out;
    // Source samples per output frame: a 22050 clip at pitch 1 into 44100 steps by 0.5, and at
    // pitch 2 by 1, which halves the frames.
    double step = double(clip.sampleRate) * double(pitch) / double(outRate);
    size_t frames = size_t(double(samples.size()) / step);
    out.reserve(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i) {
        double pos = double(i) * step;
        size_t k = size_t(pos);
        float frac = float(pos - double(k));
        float a = samples[std::min(k, samples.size() - 1)];
        // The last sample has no neighbour to blend with, so it is blended with itself.
        float b = samples[std::min(k + 1, samples.size() - 1)];
        auto v = int16_t(std::lround(std::clamp(a + (b - a) * frac, -1.0f, 1.0f) * 32767.0f));
        for (int c = 0; c < channels; ++c) out.push_back(v);
    }
    return out;
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    // Failures are remembered too, so a bad name is looked up and warned about once, until Add
    // brings a clip of that name.
    if (missing_.count(name)) return nullptr;
    auto bytes = Resources::LoadBytes("audio/" + std::string(name));
    std::string err;
    std::optional<AudioClip> clip;
    if (!bytes) err = "no recipe audio/" + std::string(name) + ".json";
    else clip = ReadClip(*bytes, std::string(name), sampleRate_, &err, When::LaterForMusic);
    if (!clip) {
        Log::Warning("Sound '{}' can't be made: {}", name, err);
        missing_.emplace(std::string(name), true);
        return nullptr;
    }
    return Add(std::move(*clip));
}

// Replaces any clip of the same name; whoever holds the old one keeps it.
std::shared_ptr<const AudioClip> AudioClipLibrary::Add(AudioClip clip) {
    // Copied before the clip is moved from, as it is still needed as the key.
    std::string name = clip.name;
    missing_.erase(name);
    auto p = std::make_shared<const AudioClip>(std::move(clip));
    clips_[name] = p;
    if (background_ && !p->ready()) maker_.Queue(p->work);
    return p;
}

// Turning it on queues the clips that were planned while it was off. Turning it off leaves queued
// work in place and only stops new clips from being queued; those are then made when their samples
// are first asked for.
void AudioClipLibrary::MakeInBackground(bool on) {
    if (on && !background_)
        for (const auto& [name, clip] : clips_)
            if (!clip->ready()) maker_.Queue(clip->work);
    background_ = on;
}

// Does nothing while background making is off or once the samples are there.
void AudioClipLibrary::Hurry(const AudioClip& clip) {
    if (background_ && !clip.ready()) maker_.Hurry(clip.work);
}

std::vector<std::string> AudioClipLibrary::AvailableNames() {
    std::vector<std::string> out;
    for (const char* kind : {"sounds", "music"})
        for (const std::string& n : Resources::ListJson(std::string("audio/") + kind)) out.push_back(kind + ("/" + n));
    return out;
}

// Returns how many clips could be read. Music is only planned here, so its samples may still be
// unmade afterwards.
int AudioClipLibrary::PreloadAll() {
    int n = 0;
    for (const std::string& name : AvailableNames())
        if (Find(name)) ++n;
    return n;
}

}  // namespace engine
