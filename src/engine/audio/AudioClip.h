#pragma once
// Sounds as data. No sound files ship with the game: every clip is made
// from a small recipe in content/audio/<name>.json, layers of tones and
// noise with envelopes and pitch sweeps, or a sequence of notes for music
// loops. Sounds are made when first found; music, a minute or more of it,
// is read at once but made later (see AudioClipLibrary).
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
#include <thread>
#include <vector>

namespace engine {

class World;

struct ClipWork;

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1; empty while the clip is still to be made: read Samples()
    bool loops = false;          // made as a loop (music): its end joins its start
    // Set for a clip made later (music): its length is known at once, its
    // samples come from the library's worker or from the first Samples().
    std::shared_ptr<ClipWork> work;

    size_t frameCount() const;
    float length() const { return sampleRate > 0 ? float(frameCount()) / float(sampleRate) : 0.0f; }
    // The samples, made on this thread if nobody has begun them, else once
    // the worker has them. The same samples either way.
    const std::vector<float>& Samples() const;
    // Samples() would return at once.
    bool ready() const;
};

// Makes a clip from its recipe text; nullopt with a reason when the recipe is broken.
std::optional<AudioClip> SynthesizeClip(std::string_view recipeJson, std::string name, int sampleRate = 44100,
                                        std::string* error = nullptr);
// The same clip with its samples still to make (`work` set, length known):
// the recipe is read and checked now, broken ones give nullopt as above.
std::optional<AudioClip> PlanClip(std::string_view recipeJson, std::string name, int sampleRate = 44100,
                                  std::string* error = nullptr);

// Frequency in Hz of a note name ("A4" = 440); 0 for anything else.
float NoteFrequency(std::string_view note);

// The clip played `pitch` times faster (and higher), resampled to `outRate`
// per second, as interleaved 16-bit frames of `channels` channels.
std::vector<int16_t> Resample(const AudioClip& clip, float pitch, int outRate, int channels);

// Makes clips of the library in the background, one at a time, hurried
// ones first. Work for a clip nobody holds any more is skipped; on shutdown
// the clip being made is left for its first reader.
class ClipMaker {
public:
    ClipMaker();
    ~ClipMaker();
    ClipMaker(const ClipMaker&) = delete;
    ClipMaker& operator=(const ClipMaker&) = delete;

    void Queue(const std::shared_ptr<ClipWork>& work);
    // To the front of the queue (queued if it was not).
    void Hurry(const std::shared_ptr<ClipWork>& work);

private:
    void Run();
    struct Jobs;
    std::unique_ptr<Jobs> jobs_;
    std::thread thread_;
};

// The clips of one world, made on first use (or all at once by PreloadAll).
// Music is made later: on a worker once MakeInBackground is on (a real sound
// device), else when its samples are first read.
class AudioClipLibrary {
public:
    // "sounds/Pick" reads content/audio/sounds/Pick.json. nullptr (logged once) when missing or broken.
    std::shared_ptr<const AudioClip> Find(std::string_view name);
    std::shared_ptr<const AudioClip> Add(AudioClip clip);
    // Every recipe under content/audio/, by name.
    static std::vector<std::string> AvailableNames();
    int PreloadAll();
    void SetSampleRate(int rate) { sampleRate_ = rate; }
    // Music still to make is made on the worker from now on.
    void MakeInBackground(bool on);
    // A clip about to be heard: made next (on the worker in the background,
    // else nothing to do: its reader makes it).
    void Hurry(const AudioClip& clip);

private:
    int sampleRate_ = 44100;
    bool background_ = false;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::map<std::string, bool, std::less<>> missing_;
    ClipMaker maker_;  // last: its worker ends before the clips go
};

}  // namespace engine
