#pragma once
// The sound-effect player: four rings of reusable channels (two-dimensional,
// positional, low-priority positional, interface), each play taking the next
// channel in turn whether or not it still sounds, and the global sounds,
// played by key with a random volume and pitch from the key's ranges. Every
// peer plays its own sounds; nothing here is sent.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace game {

using SoundClip = std::shared_ptr<const engine::AudioClip>;

// One global sound of the table.
struct SFXAsset {
    std::string key;
    SoundClip clip;
    float minVolume = 0.8f, maxVolume = 1;
    float minPitch = 0.8f, maxPitch = 1.2f;
};

class SFXManager : public engine::Component {
public:
    // The world's sound-effect player, made from the "SFXManager" template on
    // first use, kept across scene loads and initialised.
    static SFXManager* SharedInstance();

    // Mixer groups, each with its exposed "VOLUME" in decibels.
    std::string sfxMixer = "Effects", uiMixer = "UI";
    // Channel models: each ring is made of copies of one of them.
    engine::Ref<engine::AudioSource> oneshot2d, oneshot3d, uiShot;
    int32_t max2dChannel = 5, max3dChannel = 5, maxUIChannel = 5;
    // Searched in order; the first asset of a key is the one played.
    std::vector<SFXAsset> globalSFX;

    // Builds the rings not built yet and applies the stored volumes one
    // frame later.
    void Init();

    void PlaySound2D(const SoundClip& clip, float volume = 1, float pitch = 1);
    void PlaySound(const SoundClip& clip, float volume, float pitch, engine::Vector3 position, float minDistance,
                   bool isLowPriority);
    void PlaySound(const SoundClip& clip, float volume, float pitch, engine::Vector3 position, bool isLowPriority) {
        PlaySound(clip, volume, pitch, position, 1, isLowPriority);
    }
    void PlaySound(const SoundClip& clip, bool isLowPriority) { PlaySound(clip, 1, 1, {}, 1, isLowPriority); }
    void PlayUISound(const SoundClip& clip, float volume = 1, float pitch = 1);

    void PlayGlobalSound(std::string_view key);
    void PlayGlobalSound(std::string_view key, engine::Vector3 position, bool isLowPriority);
    void PlayGlobalUISound(std::string_view key);

    // Plays on the two-dimensional model itself, outside the rings.
    void Playe2dSoundOneshot(const SoundClip& clip);
    // Silences the two-dimensional and both positional rings; interface
    // sounds play on.
    void Stop();

    void SetSfxVolume(float ratio);
    void SetUIVolume(float ratio);
    // The stored "SFX_VOLUME"; interface sounds follow the same setting.
    void ResetSfxVolume();
    void ResetUIVolume();

    const engine::ChannelRing& channel2dList() const { return channel2d_; }
    const engine::ChannelRing& channel3dList() const { return channel3d_; }
    const engine::ChannelRing& channel3dLowList() const { return channel3dLow_; }
    const engine::ChannelRing& uiSourceList() const { return uiSource_; }
    // Draws of volumes, pitches, delays and clips. Sound is presentation: its
    // draws never move the world's own random source, which the game rules use.
    engine::Random& random() { return random_; }

    void Awake() override;

private:
    void BuildRing(engine::ChannelRing& ring, int count, const engine::AudioSource* model, const std::string& group,
                   bool spatial);
    struct Drawn {
        SoundClip clip;
        float volume, pitch;
    };
    // The first asset of the key, with a volume and pitch drawn from its ranges.
    std::optional<Drawn> DrawGlobal(std::string_view key);

    engine::ChannelRing channel2d_, channel3d_, channel3dLow_, uiSource_;
    engine::Random random_;
};

}  // namespace game
