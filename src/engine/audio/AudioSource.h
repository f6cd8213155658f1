#pragma once
// Components that play sound. An AudioSource holds one channel of the
// world's AudioSystem from Awake to OnDestroy and plays one clip at a time on
// it; positional sources are quieter with distance from the AudioListener
// (usually on the main camera) beyond their minimum distance, and panned by
// side. A ChannelRing is a fixed set of sources used strictly in turn.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    std::string mixerGroup = "Effects";
    bool spatial = false;      // positional: attenuated and panned
    float minDistance = 1;     // full volume up to here
    float maxDistance = 60;    // silent beyond

    AudioSource() = default;
    AudioSource(const AudioSource& o);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    float time() const;  // seconds into the clip
    int channel() const { return channel_; }

    void Awake() override;
    // Carries volume, pitch and position changes to the channel.
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Distance gain of a positional sound (1 within minDistance).
    static float Attenuation(float distance, float minDistance, float maxDistance);

private:
    void Sync();
    int channel_ = -1;
    float sentVolume_ = -1, sentPitch_ = -1;
};

// Where positional sounds are heard from; the first enabled one counts.
class AudioListener : public Component {
public:
    // The first active and enabled listener of the current world, or nullptr.
    static AudioListener* main();

    void Awake() override;
    void OnDestroy() override;
};

// A fixed ring of sources made once under an owner object and used in turn:
// each play takes the next one, whether or not it is still playing.
class ChannelRing {
public:
    ChannelRing() = default;
    // Makes `count` child objects of `owner`, each with a source in `group`.
    void Build(GameObject& owner, int count, const std::string& group, bool spatial, const std::string& name = "Channel");
    // Makes `count` copies of the object of `model` under `owner`, so that
    // each channel plays with the model's group, distances and settings.
    void Build(GameObject& owner, int count, const AudioSource& model);
    int size() const { return int(sources_.size()); }
    int index() const { return index_; }
    AudioSource* at(int i) const { return i >= 0 && i < size() ? sources_[size_t(i)].get() : nullptr; }
    // The next source in turn, or nullptr for an empty ring.
    AudioSource* Next();
    void StopAll();

private:
    std::vector<Ref<AudioSource>> sources_;
    int index_ = 0;
};

}  // namespace engine
