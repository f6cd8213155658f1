/*
 * Sources keep their settings as plain fields and pass them to a channel of the world's
 * AudioSystem, which does the playing. Awake claims the channel, Play starts the clip on it, and
 * while it plays LateUpdate calls Sync to send what has changed. Without a channel, channel_ is -1
 * and the calls do nothing. Listeners enter a roster of their world, from which Sync takes the
 * point of hearing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRoster.h"
#include "engine/core/World.h"

namespace engine {

// Channel number and sent values are left at -1 on purpose: a copy that shared the channel would
// cut off the original and release it twice. It claims its own in Awake.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), volume(o.volume), pitch(o.pitch), loop(o.loop), mixerGroup(o.mixerGroup),
      spatial(o.spatial), minDistance(o.minDistance), maxDistance(o.maxDistance) {}

void AudioSource::Awake() {
    if (channel_ < 0) channel_ = world().Singleton<AudioSystem>().ClaimChannel();
}

void AudioSource::Play() {
    // Covers a Play that comes before Awake, and tries again when all channels were taken earlier.
    if (channel_ < 0) Awake();
    if (channel_ < 0 || !clip) return;
    AudioSystem& a = world().Singleton<AudioSystem>();
    a.Play(channel_, clip, volume, pitch, mixerGroup, loop);
    // Noted as sent, so that Sync passes on just the distance gain and pan, in the same frame as
    // the start.
    sentVolume_ = volume;
    sentPitch_ = pitch;
    Sync();
}

void AudioSource::Stop() {
    if (channel_ >= 0) world().Singleton<AudioSystem>().Stop(channel_);
}
void AudioSource::Pause() {
    if (channel_ >= 0) world().Singleton<AudioSystem>().Pause(channel_);
}
void AudioSource::UnPause() {
    if (channel_ >= 0) world().Singleton<AudioSystem>().Resume(channel_);
}
bool AudioSource::isPlaying() const {
    return channel_ >= 0 && world().Singleton<AudioSystem>().IsPlaying(channel_);
}
float AudioSource::time() const {
    const ChannelState* s = channel_ >= 0 ? world().Singleton<AudioSystem>().channel(channel_) : nullptr;
    return s ? float(s->position) : 0.0f;
}

float AudioSource::Attenuation(float d, float minD, float maxD) {
    // Keeps the division below from meeting zero. With minD 1 and maxD 60, a distance of 4 gives
    // 0.25, and the gain drops from about 0.017 to 0 at 60.
    minD = std::max(minD, 1e-3f);
    if (d <= minD) return 1;
    if (d >= maxD) return 0;
    return minD / d;
}

void AudioSource::Sync() {
    if (channel_ < 0) return;
    AudioSystem& a = world().Singleton<AudioSystem>();
    if (volume != sentVolume_) {
        a.SetVolume(channel_, volume);
        sentVolume_ = volume;
    }
    if (pitch != sentPitch_) {
        a.SetPitch(channel_, pitch);
        sentPitch_ = pitch;
    }
    // Sent for sources that are not spatial too, which clears the gain and pan a former owner left
    // on the channel.
    float gain = 1, pan = 0;
    if (spatial) {
        Vector3 at = AudioListener::main() ? AudioListener::main()->transform().position() : Vector3{};
        Vector3 p = transform().position();
        Vector2 d{p.x - at.x, p.y - at.y};  // depth does not count in a flat world
        gain = Attenuation(d.magnitude(), minDistance, maxDistance);
        // Full pan is reached 9.6 units to the side, and 6 units give 0.5; the limit of 0.8 leaves
        // some sound in the far ear.
        pan = std::clamp(d.x / 12.0f, -0.8f, 0.8f);
    }
    a.SetSpatial(channel_, gain, pan);
}

void AudioSource::LateUpdate() {
    if (isPlaying()) Sync();
}

// The channel stays claimed, so a later Play starts the clip from its top on the same one.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (channel_ >= 0) world().Singleton<AudioSystem>().ReleaseChannel(channel_);
    channel_ = -1;
}

// Every playing spatial source asks for it each frame: the listeners are kept at hand.
AudioListener* AudioListener::main() {
    World* w = World::Current();
    auto* roster = w ? w->FindSingleton<ComponentRoster<AudioListener>>() : nullptr;
    return roster ? roster->FirstActive() : nullptr;
}

void AudioListener::Awake() { world().Singleton<ComponentRoster<AudioListener>>().Add(*this); }
void AudioListener::OnDestroy() { world().Singleton<ComponentRoster<AudioListener>>().Remove(*this); }

void ChannelRing::Build(GameObject& owner, int count, const std::string& group, bool spatial, const std::string& name) {
    World& w = owner.world();
    for (int i = 0; i < count; ++i) {
        GameObject* go = w.CreateGameObject(name + " " + std::to_string(i), &owner);
        auto* s = go->AddComponent<AudioSource>();
        s->mixerGroup = group;
        s->spatial = spatial;
        sources_.emplace_back(s);
    }
}

void ChannelRing::Build(GameObject& owner, int count, const AudioSource& model) {
    World& w = owner.world();
    for (int i = 0; i < count; ++i) {
        GameObject* go = w.Instantiate(model.gameObject(), &owner);
        // A copy without an AudioSource adds nothing, so the ring can end up smaller than count.
        if (auto* s = go ? go->GetComponent<AudioSource>() : nullptr) sources_.emplace_back(s);
    }
}

AudioSource* ChannelRing::Next() {
    if (sources_.empty()) return nullptr;
    AudioSource* s = sources_[size_t(index_)].get();
    index_ = (index_ + 1) % int(sources_.size());
    return s;
}

void ChannelRing::StopAll() {
    for (auto& s : sources_)
        if (s) s->Stop();
}

}  // namespace engine
