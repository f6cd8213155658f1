#pragma once
// Sound output of one world (world.Singleton<AudioSystem>()), over
// SDL2_mixer. A fixed set of channels is made once when the device opens;
// each plays one clip at a time with a volume, a pitch (by resampling the
// clip) and a mixer group. Mixer groups ("Master", "Music", "Effects", "UI";
// content/audio/mixer.json) expose a volume in decibels, as the game sets it.
//
// Headless, or when no audio device opens, the null device stands in: every
// operation keeps the same state and time (a channel plays for the clip's
// length at its pitch), only nothing is heard, and music is never made.
//
// With a device, music is made on the clip library's worker; a channel
// asked to play a track not made yet starts it as soon as it is.

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

struct Mix_Chunk;

namespace engine {

class World;

struct ChannelState {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;       // the player's own volume, 0..1
    float pitch = 1;        // playback speed and pitch, after clamping
    std::string group = "Effects";
    bool loop = false;
    bool playing = false;
    bool paused = false;
    float spatialGain = 1;  // distance attenuation, set by positional sources
    float pan = 0;          // -1 left .. 1 right
    double position = 0;    // seconds into the clip
    float fade = 1;         // music fades
};

class AudioSystem {
public:
    static constexpr float kMinPitch = 0.1f, kMaxPitch = 3.0f;
    static constexpr float kSilentDb = -80.0f;

    explicit AudioSystem(World& world);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the device (or the null device when headless or when none opens)
    // and makes the channels. Until then, the null device is in use.
    bool Open(bool headless);
    bool isNullDevice() const { return null_; }
    int channelCount() const { return int(channels_.size()); }
    AudioClipLibrary& clips() { return clips_; }

    // --- channels ------------------------------------------------------------
    // A channel nobody holds, or -1 when all are taken (logged once).
    int ClaimChannel();
    void ReleaseChannel(int channel);
    // Starts a clip on a channel, cutting off what played there.
    void Play(int channel, std::shared_ptr<const AudioClip> clip, float volume, float pitch,
              std::string_view group = "Effects", bool loop = false);
    void Stop(int channel);
    void Pause(int channel);
    void Resume(int channel);
    bool IsPlaying(int channel) const;
    const ChannelState* channel(int channel) const;
    // Changes that apply at once to what plays (volume and pitch mid-play).
    void SetVolume(int channel, float volume);
    void SetPitch(int channel, float pitch);
    void SetSpatial(int channel, float gain, float pan);
    // The loudness the channel plays at: its volume times its groups' and fades.
    float EffectiveVolume(int channel) const;

    // --- mixer ---------------------------------------------------------------
    // The exposed parameter "VOLUME" of a group, in decibels; unknown groups
    // or parameters give false.
    bool SetFloat(std::string_view group, std::string_view parameter, float value);
    bool GetFloat(std::string_view group, std::string_view parameter, float& value) const;
    // Linear gain of a group and its parents.
    float GroupGain(std::string_view group) const;
    static float DbToGain(float db) { return db <= kSilentDb ? 0.0f : std::pow(10.0f, db / 20.0f); }

    // --- music: one stream with fades ----------------------------------------
    // Starts a looping clip on the music channel, fading in; the same clip
    // already playing carries on.
    void PlayMusic(std::shared_ptr<const AudioClip> clip, float fadeSeconds = 0);
    void StopMusic(float fadeSeconds = 0);
    const AudioClip* currentMusic() const;
    int musicChannel() const { return musicChannel_; }

    // Advances time, fades and finished channels; run by the world at the end of each frame.
    void Update();

private:
    struct Group {
        std::string name, parent;
        float db = 0;
    };
    struct Slot {
        ChannelState state;
        bool claimed = false;
        double startedAt = 0;  // real time the current piece started
        double startOffset = 0;
        std::shared_ptr<std::vector<int16_t>> buffer;  // what the mixer reads now
        Mix_Chunk* chunk = nullptr;
        float fadeFrom = 1, fadeTo = 1, fadeTime = 0, fadeLength = 0;
        bool stopAfterFade = false;
        bool waiting = false;  // its clip is still being made: it starts from startOffset once made
    };
    void LoadMixer();
    void PlayFaded(int channel, std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                   std::string_view group, bool loop, float fade);
    void Start(int channel, double offsetSeconds);
    void FreeChunk(Slot& s);
    double PlayedTo(const Slot& s) const;
    void ApplyVolume(int channel);
    double Now() const;
    bool Valid(int channel) const { return channel >= 0 && channel < int(channels_.size()); }
    const Group* FindGroup(std::string_view name) const;

    World& world_;
    bool null_ = true;
    bool opened_ = false;
    bool mixerStarted_ = false;
    int deviceRate_ = 44100, deviceChannels_ = 2;
    int channelTotal_ = 48;
    int musicChannel_ = -1;
    bool toldFull_ = false;
    uint64_t hook_ = 0;
    std::vector<Slot> channels_;
    std::vector<Group> groups_;
    AudioClipLibrary clips_;
};

}  // namespace engine
