/*
 * Plays sound effects through the channel rings that Init builds. A keyed sound is first turned by
 * DrawGlobal into a clip with a drawn volume and pitch, and then takes the same path as a direct
 * one: the next source of the matching ring is overwritten and started. The loudness of a whole
 * group is set apart from that, on its mixer. Awake seeds the random source, so it has to run
 * before the first draw.
 */
#include "frame/services/SFXManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "frame/GlobalConstant.h"
#include "frame/GlobalFunction.h"
#include "frame/data/HalbrookPlayerPrefs.h"

namespace game {
namespace {

// The mixers are set one frame after the player is made, once the stored
// settings and the mixer groups are surely there.
engine::Routine ApplyStoredVolumes(engine::Ref<SFXManager> self) {
    co_await engine::NextFrame();
    // The player can be destroyed during the frame of waiting, so it is looked up through the Ref
    // only afterwards.
    if (SFXManager* m = self.get()) {
        m->ResetSfxVolume();
        m->ResetUIVolume();
    }
}

void PlayFlat(engine::AudioSource* s, const SoundClip& clip, float volume, float pitch) {
    if (!s) return;
    s->clip = clip;
    s->volume = volume;
    s->pitch = pitch;
    s->Play();
}

float StoredSfxVolume() {
    return HalbrookPlayerPrefs::GetFloat(std::string(GlobalConstant::SFX_VOLUME), GlobalConstant::Setting_SFXVolume_Default);
}

}  // namespace

// Equal world seeds give equal sound draws, while the XOR keeps this source from starting on the
// same seed as the world's own.
void SFXManager::Awake() { random_.Seed(world().random().seed() ^ 0x5F3D'2A17'9C4E'B681ull); }

void SFXManager::Init() {
    BuildRing(channel2d_, max2dChannel, oneshot2d.get(), sfxMixer, false);
    BuildRing(channel3d_, max3dChannel, oneshot3d.get(), sfxMixer, true);
    // A ring of its own, so a burst of low-priority sounds takes over low-priority channels only
    // and cannot cut off an ordinary positional sound.
    BuildRing(channel3dLow_, max3dChannel, oneshot3d.get(), sfxMixer, true);
    BuildRing(uiSource_, maxUIChannel, uiShot.get(), uiMixer, false);
    GlobalFunction::StartRoutine(ApplyStoredVolumes(engine::Ref<SFXManager>(this)), true);
}

void SFXManager::BuildRing(engine::ChannelRing& ring, int count, const engine::AudioSource* model,
                           const std::string& group, bool spatial) {
    // A ring that already has channels is kept, so a second Init adds no sources. A count of zero
    // or less leaves the ring empty.
    if (ring.size() > 0 || count <= 0) return;
    // Without a model (a player made in code), plain sources of the group.
    if (model) ring.Build(gameObject(), count, *model);
    else ring.Build(gameObject(), count, group, spatial);
}

void SFXManager::PlaySound2D(const SoundClip& clip, float volume, float pitch) {
    if (clip) PlayFlat(channel2d_.Next(), clip, volume, pitch);
}

void SFXManager::PlaySound(const SoundClip& clip, float volume, float pitch, engine::Vector3 position,
                           float minDistance, bool isLowPriority) {
    if (!clip) return;
    engine::AudioSource* s = (isLowPriority ? channel3dLow_ : channel3d_).Next();
    if (!s) return;
    // The channel is moved, not tied to an emitter: the sound stays where it began, even if
    // whatever made it moves on.
    s->transform().SetPosition(position);
    s->pitch = pitch;
    s->clip = clip;
    s->volume = volume;
    s->minDistance = minDistance;
    s->Play();
}

void SFXManager::PlayUISound(const SoundClip& clip, float volume, float pitch) {
    if (clip) PlayFlat(uiSource_.Next(), clip, volume, pitch);
}

std::optional<SFXManager::Drawn> SFXManager::DrawGlobal(std::string_view key) {
    if (key.empty()) return std::nullopt;
    for (const SFXAsset& a : globalSFX)
        if (a.key == key) {
            // Volume is drawn before pitch, and swapping the two would change what a given seed
            // yields. With the default ranges the volume falls within 0.8 and 1 and the pitch
            // within 0.8 and 1.2. An unknown key uses no draw.
            float volume = random_.Range(a.minVolume, a.maxVolume);
            return Drawn{a.clip, volume, random_.Range(a.minPitch, a.maxPitch)};
        }
    return std::nullopt;
}

void SFXManager::PlayGlobalSound(std::string_view key) {
    if (auto d = DrawGlobal(key)) PlaySound2D(d->clip, d->volume, d->pitch);
}

void SFXManager::PlayGlobalSound(std::string_view key, engine::Vector3 position, bool isLowPriority) {
    if (auto d = DrawGlobal(key)) PlaySound(d->clip, d->volume, d->pitch, position, 1, isLowPriority);
}

void SFXManager::PlayGlobalUISound(std::string_view key) {
    if (auto d = DrawGlobal(key)) PlayUISound(d->clip, d->volume, d->pitch);
}

// Only the clip is set, so the source keeps the volume and pitch it has. Stop does not reach it
// either.
void SFXManager::Playe2dSoundOneshot(const SoundClip& clip) {
    if (engine::AudioSource* s = oneshot2d.get()) {
        s->clip = clip;
        s->Play();
    }
}

void SFXManager::Stop() {
    channel2d_.StopAll();
    channel3d_.StopAll();
    channel3dLow_.StopAll();
}

void SFXManager::SetSfxVolume(float ratio) {
    world().Singleton<engine::AudioSystem>().SetFloat(sfxMixer, "VOLUME", GlobalFunction::GetDbByRatio(ratio));
}

void SFXManager::SetUIVolume(float ratio) {
    world().Singleton<engine::AudioSystem>().SetFloat(uiMixer, "VOLUME", GlobalFunction::GetDbByRatio(ratio));
}

void SFXManager::ResetSfxVolume() { SetSfxVolume(StoredSfxVolume()); }
void SFXManager::ResetUIVolume() { SetUIVolume(StoredSfxVolume()); }

}  // namespace game
