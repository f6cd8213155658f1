/*
 * Keeps a fixed table of playback channels and runs them on SDL_mixer or, with no device, on the
 * clock alone, so that callers see sounds play and end either way. Play and PlayFaded store the
 * settings in the channel's slot, then Start turns the clip into device samples. Update, run at
 * the end of a frame, steps fades, starts clips that were still being made, restarts loops and
 * marks what has ended. ApplyVolume is the one place where loudness and pan reach the mixer. The
 * last channel is kept for music.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem::AudioSystem(World& world) : world_(world) {
    // Must come first: the mixer file can change channelTotal_, which sizes the table and places
    // the music channel.
    LoadMixer();
    channels_.resize(size_t(channelTotal_));
    musicChannel_ = channelTotal_ - 1;
    // Claimed from the start, so ClaimChannel never hands it out; of 64 channels, 63 are left for
    // sources.
    channels_[size_t(musicChannel_)].claimed = true;
    hook_ = world_.AddHook(FramePhase::FrameEnd, [this] { Update(); });
}

AudioSystem::~AudioSystem() {
    // The hook holds this object, so it goes first. Playback is then halted before the samples it
    // reads are freed, and the device is closed last.
    world_.RemoveHook(FramePhase::FrameEnd, hook_);
    if (!null_) Mix_HaltChannel(-1);
    for (Slot& s : channels_) FreeChunk(s);
    // Tested apart from null_, because a device that opened with the wrong sample format is open
    // although nothing plays on it.
    if (opened_) Mix_CloseAudio();
    if (mixerStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Reads the channel count and volume groups. A fault costs just the part it is in: a bad
// "channels" keeps the present count, a group without a name is skipped, and an unreadable file
// leaves the usual groups. A count of 4 becomes 8, and 1000 becomes 256.
void AudioSystem::LoadMixer() {
    groups_.clear();
    if (auto bytes = Resources::LoadBytes("audio/mixer")) {
        const std::string where = Resources::FindFile("audio/mixer").value_or("audio/mixer");
        nlohmann::json j;
        std::string fault;
        try {
            j = nlohmann::json::parse(*bytes);
            if (!j.is_object()) fault = std::string("its root is ") + j.type_name() + ", not an object";
        } catch (const nlohmann::json::exception& e) {
            fault = e.what();
        }
        if (!fault.empty()) {
            Log::Error("The mixer {} can't be read ({}); the usual groups and {} channels are used", where, fault,
                       channelTotal_);
        } else {
            if (j.contains("channels")) {
                if (j["channels"].is_number_integer())
                    channelTotal_ = std::clamp(j["channels"].get<int>(), 8, 256);
                else
                    Log::Error("The mixer {}: \"channels\" is not a whole number; {} are used", where, channelTotal_);
            }
            if (j.contains("groups") && !j["groups"].is_array())
                Log::Error("The mixer {}: \"groups\" is not a list; the usual groups are used", where);
            else if (j.contains("groups"))
                for (size_t i = 0; i < j["groups"].size(); ++i) {
                    const auto& g = j["groups"][i];
                    if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) {
                        Log::Error("The mixer {}: group {} has no \"name\"; it is left out", where, i);
                        continue;
                    }
                    groups_.push_back({g["name"].get<std::string>(),
                                       g.contains("parent") && g["parent"].is_string() ? g["parent"].get<std::string>()
                                                                                       : std::string(),
                                       0});
                }
        }
    }
    // Without content (other layers' tests) the usual groups still exist.
    if (groups_.empty()) groups_ = {{"Master", "", 0}, {"Music", "Master", 0}, {"Effects", "Master", 0}, {"UI", "Master", 0}};
}

bool AudioSystem::Open(bool headless) {
    // A repeated call changes nothing once the device is open, and a headless one never touches
    // SDL; both report whether sound is really played.
    if (opened_ || headless) return !null_;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("No sound: {}", SDL_GetError());
        return false;
    }
    mixerStarted_ = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning("No sound device: {}", Mix_GetError());
        return false;
    }
    opened_ = true;
    Uint16 format = 0;
    // The device may run at another rate or channel count than asked for, so the real values are
    // read back for Start to resample to. The sample format has to match, since Start writes
    // 16-bit samples.
    if (Mix_QuerySpec(&deviceRate_, &format, &deviceChannels_) == 0 || format != AUDIO_S16SYS) {
        Log::Warning("No sound: the device does not take 16-bit samples");
        return false;
    }
    Mix_AllocateChannels(channelTotal_);
    // From here on the calls reach the mixer, so its channels must have been allocated before.
    null_ = false;
    clips_.SetSampleRate(deviceRate_);
    clips_.MakeInBackground(true);
    Log::Info("Sound: {} Hz, {} channels of output, {} playback channels", deviceRate_, deviceChannels_, channelTotal_);
    return true;
}

double AudioSystem::Now() const { return world_.time().unscaledTime; }

int AudioSystem::ClaimChannel() {
    for (size_t i = 0; i < channels_.size(); ++i)
        if (!channels_[i].claimed) {
            channels_[i].claimed = true;
            return int(i);
        }
    if (!toldFull_) Log::Warning("Sound: all {} channels are taken; more players stay silent", channels_.size());
    // The warning is given once, however many claims fail later.
    toldFull_ = true;
    return -1;
}

void AudioSystem::ReleaseChannel(int ch) {
    // The music channel is never given back, or a source could claim it.
    if (!Valid(ch) || ch == musicChannel_) return;
    Stop(ch);
    channels_[size_t(ch)].claimed = false;
}

void AudioSystem::FreeChunk(Slot& s) {
    // The chunk points into s.buffer, so it is freed before the buffer. Callers halt the channel
    // first or know that it has ended.
    if (s.chunk) Mix_FreeChunk(s.chunk);  // a quick-loaded chunk does not own its samples
    s.chunk = nullptr;
    s.buffer.reset();
}

// Begins the slot's clip at offset, in seconds of the clip at its normal pitch. The clock fields
// are set even with no device, since positions are worked out from them.
void AudioSystem::Start(int ch, double offset) {
    Slot& s = channels_[size_t(ch)];
    if (!null_) {
        Mix_HaltChannel(ch);
        FreeChunk(s);
    }
    s.startedAt = Now();
    s.startOffset = offset;
    s.state.position = offset;
    s.state.playing = true;
    s.state.paused = false;
    s.waiting = false;
    // With no device the samples are never asked for, so music need not be made at all.
    if (null_ || !s.state.clip) return;
    if (!s.state.clip->ready()) {
        // Counts as playing, but its position stands still. Update calls Start again with the same
        // offset once the samples are there, so nothing of the clip is skipped.
        s.waiting = true;
        clips_.Hurry(*s.state.clip);
        return;
    }
    s.buffer = std::make_shared<std::vector<int16_t>>(Resample(*s.state.clip, s.state.pitch, deviceRate_, deviceChannels_));
    size_t frames = s.buffer->size() / size_t(deviceChannels_);
    // The buffer is already resampled, so clip seconds are divided by the pitch: 3 s in at pitch
    // 1.5 and 44100 Hz is frame 88200.
    size_t first = std::min(frames, size_t(offset * double(deviceRate_) / double(s.state.pitch)));
    // Also true of an empty clip; the mixer is given no chunk of zero length.
    if (first >= frames) {
        s.state.playing = false;
        return;
    }
    size_t bytes = (frames - first) * size_t(deviceChannels_) * sizeof(int16_t);
    s.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(s.buffer->data() + first * size_t(deviceChannels_)), Uint32(bytes));
    if (!s.chunk) {
        s.state.playing = false;
        return;
    }
    // Set before playback begins, so that the first samples are not heard at the channel's former
    // level.
    ApplyVolume(ch);
    // A loop resumed mid-way plays to its end first; Update restarts it from the top.
    if (Mix_PlayChannel(ch, s.chunk, s.state.loop && first == 0 ? -1 : 0) < 0) s.state.playing = false;
}

void AudioSystem::Play(int ch, std::shared_ptr<const AudioClip> clip, float volume, float pitch, std::string_view group,
                       bool loop) {
    PlayFaded(ch, std::move(clip), volume, pitch, group, loop, 1);
}

void AudioSystem::PlayFaded(int ch, std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                            std::string_view group, bool loop, float fade) {
    if (!Valid(ch) || !clip) return;
    Slot& s = channels_[size_t(ch)];
    s.state.clip = std::move(clip);
    s.state.volume = std::clamp(volume, 0.0f, 1.0f);
    s.state.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    // An unknown group falls back to "Effects".
    s.state.group = FindGroup(group) ? std::string(group) : "Effects";
    s.state.loop = loop;
    s.fadeFrom = s.fadeTo = s.state.fade = fade;
    // Drops a fade left by the former clip; without this a pending fade-out would stop the new
    // one. PlayMusic therefore sets its own fade after this call.
    s.fadeLength = 0;
    s.stopAfterFade = false;
    Start(ch, 0);
}

void AudioSystem::Stop(int ch) {
    if (!Valid(ch)) return;
    Slot& s = channels_[size_t(ch)];
    if (!null_) Mix_HaltChannel(ch);
    FreeChunk(s);
    s.state.playing = false;
    s.state.paused = false;
    // A stopped sound goes back to 0, while one that ran out stays at its length (see Update). The
    // clip is kept in the slot.
    s.state.position = 0;
    s.waiting = false;
}

// Seconds of the clip played so far, not wrapped for loops: started at 1 s with pitch 2, it stands
// at 7 s after 3 s.
double AudioSystem::PlayedTo(const Slot& s) const {
    return s.waiting ? s.startOffset : s.startOffset + (Now() - s.startedAt) * s.state.pitch;
}

void AudioSystem::Pause(int ch) {
    // A second Pause ends here, so the position saved by the first is not moved on by the time
    // spent paused.
    if (!IsPlaying(ch)) return;
    Slot& s = channels_[size_t(ch)];
    s.state.position = PlayedTo(s);
    s.state.paused = true;
    if (!null_) Mix_Pause(ch);
}

void AudioSystem::Resume(int ch) {
    if (!Valid(ch)) return;
    Slot& s = channels_[size_t(ch)];
    if (!s.state.playing || !s.state.paused) return;
    s.state.paused = false;
    // The clock starts afresh from the saved position. Paused at 2 s and resumed 10 s later, the
    // clip goes on from 2 s, not 12.
    s.startedAt = Now();
    s.startOffset = s.state.position;
    if (!null_) Mix_Resume(ch);
}

bool AudioSystem::IsPlaying(int ch) const {
    if (!Valid(ch)) return false;
    const Slot& s = channels_[size_t(ch)];
    return s.state.playing && !s.state.paused;
}

const ChannelState* AudioSystem::channel(int ch) const { return Valid(ch) ? &channels_[size_t(ch)].state : nullptr; }

void AudioSystem::SetVolume(int ch, float volume) {
    if (!Valid(ch)) return;
    channels_[size_t(ch)].state.volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume(ch);
}

void AudioSystem::SetPitch(int ch, float pitch) {
    if (!Valid(ch)) return;
    Slot& s = channels_[size_t(ch)];
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    // Resampling a clip is costly, so tiny steps are passed over. They are measured from the pitch
    // in use and so add up: from 1.000, 1.004 is ignored but 1.008 is taken.
    if (std::fabs(pitch - s.state.pitch) < 0.005f) return;
    if (!IsPlaying(ch)) {
        s.state.pitch = pitch;
        return;
    }
    // Read before the pitch changes, because the time played so far ran at the old one.
    double pos = PlayedTo(s);
    double len = s.state.clip ? s.state.clip->length() : 0;
    // A 2 s loop that has run for 5 s goes on from 1 s; unwrapped, the offset would lie past the
    // end of the samples.
    if (s.state.loop && len > 0) pos = std::fmod(pos, len);
    s.state.pitch = pitch;
    // Pitch is resampling: the rest of the clip is made again at the new rate.
    Start(ch, pos);
}

void AudioSystem::SetSpatial(int ch, float gain, float pan) {
    if (!Valid(ch)) return;
    Slot& s = channels_[size_t(ch)];
    s.state.spatialGain = std::clamp(gain, 0.0f, 1.0f);
    s.state.pan = std::clamp(pan, -1.0f, 1.0f);
    ApplyVolume(ch);
}

const AudioSystem::Group* AudioSystem::FindGroup(std::string_view name) const {
    for (const Group& g : groups_)
        if (g.name == name) return &g;
    return nullptr;
}

// Multiplies the gains from the group up through its parents. An unknown name adds nothing, and
// the limit of 8 levels ends the walk when parents form a circle.
float AudioSystem::GroupGain(std::string_view name) const {
    float gain = 1;
    const Group* g = FindGroup(name);
    for (int depth = 0; g && depth < 8; ++depth) {
        gain *= DbToGain(g->db);
        g = g->parent.empty() ? nullptr : FindGroup(g->parent);
    }
    return gain;
}

bool AudioSystem::SetFloat(std::string_view group, std::string_view parameter, float value) {
    // NaN has to be refused here, as clamp would let it through into the volumes.
    if (parameter != "VOLUME" || !std::isfinite(value)) return false;
    for (Group& g : groups_)
        if (g.name == group) {
            g.db = std::clamp(value, kSilentDb, 20.0f);
            // All channels are set again, since the group may be a parent of the one a channel
            // plays in.
            for (int i = 0; i < channelCount(); ++i) ApplyVolume(i);
            return true;
        }
    return false;
}

bool AudioSystem::GetFloat(std::string_view group, std::string_view parameter, float& value) const {
    const Group* g = parameter == "VOLUME" ? FindGroup(group) : nullptr;
    // When the group or parameter is unknown, value is left as it was.
    if (g) value = g->db;
    return g != nullptr;
}

float AudioSystem::EffectiveVolume(int ch) const {
    if (!Valid(ch)) return 0;
    const ChannelState& s = channels_[size_t(ch)].state;
    return s.volume * GroupGain(s.group) * s.spatialGain * s.fade;
}

void AudioSystem::ApplyVolume(int ch) {
    if (null_ || !Valid(ch)) return;
    // Volume 0.5 at a distance gain of 0.5, with group gain and fade at 1, gives 32 of 128. Groups
    // may be raised above 0 dB, but the mixer caps a channel at 128.
    Mix_Volume(ch, int(std::lround(EffectiveVolume(ch) * MIX_MAX_VOLUME)));
    float pan = channels_[size_t(ch)].state.pan;
    // Pan only lowers the far side: at 0.5 the left gets 128 and the right keeps 255.
    auto left = Uint8(std::lround(255 * std::min(1.0f, 1.0f - pan))), right = Uint8(std::lround(255 * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(ch, left, right);
}

void AudioSystem::PlayMusic(std::shared_ptr<const AudioClip> clip, float fadeSeconds) {
    if (!clip) return;
    Slot& s = channels_[size_t(musicChannel_)];
    // Asking again for the music that is playing does not restart it. If it was fading out, it
    // turns round from its present level, say 0.4, with no jump.
    if (s.state.clip == clip && s.state.playing) {
        if (s.stopAfterFade) {  // fading out: come back
            s.stopAfterFade = false;
            s.fadeFrom = s.state.fade;
            s.fadeTo = 1;
            s.fadeTime = 0;
            s.fadeLength = fadeSeconds;
        }
        return;
    }
    // The fade is set before the clip starts, so its first moments are not heard at full volume.
    PlayFaded(musicChannel_, std::move(clip), 1, 1, "Music", true, fadeSeconds > 0 ? 0.0f : 1.0f);
    if (fadeSeconds > 0) {
        s.fadeFrom = 0;
        s.fadeTo = 1;
        s.fadeTime = 0;
        s.fadeLength = fadeSeconds;
    }
}

void AudioSystem::StopMusic(float fadeSeconds) {
    Slot& s = channels_[size_t(musicChannel_)];
    if (!s.state.playing) return;
    if (fadeSeconds <= 0) {
        Stop(musicChannel_);
        return;
    }
    // Starts from the present level, so stopping in the middle of a fade-in makes no jump. The
    // music counts as playing until Update ends the fade, and PlayMusic can still call it back.
    s.fadeFrom = s.state.fade;
    s.fadeTo = 0;
    s.fadeTime = 0;
    s.fadeLength = fadeSeconds;
    s.stopAfterFade = true;
}

const AudioClip* AudioSystem::currentMusic() const {
    const Slot& s = channels_[size_t(musicChannel_)];
    return s.state.playing ? s.state.clip.get() : nullptr;
}

void AudioSystem::Update() {
    double now = Now();
    float dt = world_.time().unscaledDeltaTime;
    for (int i = 0; i < channelCount(); ++i) {
        Slot& s = channels_[size_t(i)];
        if (!s.state.playing) continue;
        if (s.fadeLength > 0 && s.fadeTime < s.fadeLength) {
            // Capped at the fade's length, so a long frame lands exactly on fadeTo. From 1 to 0
            // over 2 s, the level after 0.5 s is 0.75.
            s.fadeTime = std::min(s.fadeTime + dt, s.fadeLength);
            s.state.fade = s.fadeFrom + (s.fadeTo - s.fadeFrom) * (s.fadeTime / s.fadeLength);
            ApplyVolume(i);
            if (s.fadeTime >= s.fadeLength && s.stopAfterFade) {
                Stop(i);
                s.stopAfterFade = false;
                // Stop has cleared the slot, so the rest of the loop must not handle it as
                // playing.
                continue;
            }
        }
        if (s.state.paused || !s.state.clip) continue;
        if (s.waiting) {
            if (s.state.clip->ready()) Start(i, s.startOffset);
            continue;
        }
        double len = s.state.clip->length();
        double pos = s.startOffset + (now - s.startedAt) * s.state.pitch;
        // With a device the mixer knows when the samples ran out; without one the clock is
        // compared with the clip's length, and a loop never ends but just wraps its position
        // below.
        bool ended = null_ ? (!s.state.loop && pos >= len) : !Mix_Playing(i);
        if (ended && s.state.loop) {
            Start(i, 0);  // a loop that was resumed mid-way begins again from its top
            continue;
        }
        if (ended) {
            s.state.playing = false;
            s.state.position = len;
            // The samples are given up as soon as the sound ends, rather than held until the
            // channel plays again.
            if (!null_) FreeChunk(s);
            continue;
        }
        s.state.position = s.state.loop && len > 0 ? std::fmod(pos, len) : pos;
    }
}

}  // namespace engine
