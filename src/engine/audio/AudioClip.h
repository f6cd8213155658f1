#pragma once
// Sounds as data. No sound files ship with the game: every clip is made at
// start-up from a small recipe in content/audio/<name>.json, layers of
// tones and noise with envelopes and pitch sweeps, or a sequence of notes
// for music loops.
//
// Recipe form:
//   { "volume": 0.8, "duration": 0.3,
//     "layers": [ { "wave": "square", "frequency": 660, "frequencyEnd": 990, "volume": 0.5,
//                   "start": 0, "length": 0.2, "duty": 0.5,
//                   "envelope": { "attack": 0.005, "decay": 0.08, "sustain": 0.3, "release": 0.1 } } ],
//     "sequence": { "bpm": 120, "stepsPerBeat": 2,
//                   "tracks": [ { "wave": "triangle", "volume": 0.3, "octave": 0,
//                                 "envelope": { ... }, "notes": "C4 E4 G4 - . C5" } ] } }
// Waves: sine, square, triangle, saw, noise. A note token is a pitch
// ("A4", "C#5", "Eb3"), "-" (hold the previous note one more step) or "."
// (rest). A sequence's clip lasts its longest track; "duration" is then unused.
//
// Longer music comes in sections: "form" lists the sections in the order
// they play, and a track's "notes" is then either one string, played in
// every section, or an object of a string per section name (a section it
// lacks is silent for it). A section lasts its longest part; the clip is
// the whole form, and loops back to its start.
//     "sequence": { "bpm": 120, "form": ["A", "A", "B", "A"],
//                   "tracks": [ { "wave": "square", "notes": { "A": "C5 E5 G5 -", "B": "F5 . A5 -" } },
//                               { "wave": "noise", "notes": "C4 . C4 ." } ] }

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    bool loops = false;          // made as a loop (music): its end joins its start

    float length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
};

// Makes a clip from its recipe text; nullopt with a reason when the recipe is broken.
std::optional<AudioClip> SynthesizeClip(std::string_view recipeJson, std::string name, int sampleRate = 44100,
                                        std::string* error = nullptr);

// Frequency in Hz of a note name ("A4" = 440); 0 for anything else.
float NoteFrequency(std::string_view note);

// The clip played `pitch` times faster (and higher), resampled to `outRate`
// per second, as interleaved 16-bit frames of `channels` channels.
std::vector<int16_t> Resample(const AudioClip& clip, float pitch, int outRate, int channels);

// The clips of one world, made on first use (or all at once by PreloadAll).
class AudioClipLibrary {
public:
    // "sounds/Pick" reads content/audio/sounds/Pick.json. nullptr (logged once) when missing or broken.
    std::shared_ptr<const AudioClip> Find(std::string_view name);
    std::shared_ptr<const AudioClip> Add(AudioClip clip);
    // Every recipe under content/audio/, by name.
    static std::vector<std::string> AvailableNames();
    int PreloadAll();
    void SetSampleRate(int rate) { sampleRate_ = rate; }

private:
    int sampleRate_ = 44100;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::map<std::string, bool, std::less<>> missing_;
};

}  // namespace engine
