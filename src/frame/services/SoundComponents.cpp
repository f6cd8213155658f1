/*
 * Picks clips, volumes and pitches for game objects and passes them to the shared sound-effect
 * player, whose random source serves the draws. Without a player, or without a clip to play, a
 * request is dropped silently. The swarm buzz and the pitch rise work differently: they change the
 * audio source on their own object over time, one from a routine and the other from a tween.
 */
#include "frame/services/SoundComponents.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {
namespace {

// Sounds draw from the player's own source (never the world's).
float Draw(float min, float max) {
    SFXManager* m = SFXManager::SharedInstance();
    return m ? m->random().Range(min, max) : min;
}

SoundClip DrawClip(const std::vector<SoundClip>& clips) {
    SFXManager* m = SFXManager::SharedInstance();
    if (!m || clips.empty()) return nullptr;
    // Relies on the integer Range leaving out its upper end: with three clips the index must be 0,
    // 1 or 2.
    return clips[size_t(m->random().Range(0, int(clips.size())))];
}

}  // namespace

void RandomSoundBase::PlayNow() {
    float volume = Draw(minVolume, maxVolume);
    float pitch = Draw(minPitch, maxPitch);
    SFXManager* m = SFXManager::SharedInstance();
    SoundClip clip = DrawClip(sounds);
    if (!m || !clip) return;
    if (is2DSound) m->PlaySound2D(clip, volume, pitch);
    else m->PlaySound(clip, volume, pitch, transform().position(), isLowPriority);
}

float RandomSoundBase::DrawDelay() { return Draw(minDelay, maxDelay); }

void SoundMod::Play() {
    if (isActiveAndEnabled()) StartRoutine(DelayedPlay());
    else PlayNow();
}

engine::Routine SoundMod::DelayedPlay() {
    // With both delays at zero there is no wait at all, unlike in AutoPlay, which waits in every
    // case.
    if (minDelay > 0 || maxDelay > 0) co_await engine::WaitForSeconds(DrawDelay());
    PlayNow();
}

void AutoplaySoundMod::OnEnable() { StartRoutine(AutoPlay()); }

engine::Routine AutoplaySoundMod::AutoPlay() {
    co_await engine::NextFrame();
    co_await engine::WaitForSeconds(DrawDelay());
    PlayNow();
}

void AnimatorSound::PlaySound(const std::string& tag) {
    // The first entry with the tag is used; later ones with the same tag are never reached.
    auto entry = std::find_if(sounds.begin(), sounds.end(), [&](const AnimatorEventSound& s) { return s.tag == tag; });
    SFXManager* m = SFXManager::SharedInstance();
    if (entry == sounds.end() || !m) return;
    SoundClip clip = DrawClip(entry->sounds);
    if (!clip) return;
    float volume = Draw(entry->minVolume, entry->maxVolume);
    float pitch = Draw(entry->minPitch, entry->maxPitch);
    // isUISound wins over is2DSound when both are set.
    if (isUISound) m->PlayUISound(clip, volume, pitch);
    else if (is2DSound) m->PlaySound2D(clip, volume, pitch);
    else m->PlaySound(clip, volume, pitch, transform().position(), entry->isLowPriority);
}

void ButtonSound::PlayHighlightedSound() {
    if (SFXManager* m = SFXManager::SharedInstance()) m->PlayUISound(highlightedSound);
}

void ButtonSound::PlayClickSound() {
    if (SFXManager* m = SFXManager::SharedInstance()) m->PlayUISound(clickSound);
}

void BeeAudio::Setup(Swarm swarm) { routine_ = StartRoutine(Follow(std::move(swarm))); }

engine::Routine BeeAudio::Follow(Swarm swarm) {
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!swarm || swarm->empty()) co_return;
    co_await engine::WaitForSeconds(0.2f);
    for (;;) {
        // Comes before the positions are read, so each Ref left is valid, and the empty test after
        // it keeps the division by the size from being one by zero.
        std::erase_if(*swarm, [](const engine::Ref<engine::GameObject>& o) { return !o || !o->activeInHierarchy(); });
        if (swarm->empty()) co_return;
        engine::Vector3 centre{};
        for (const auto& o : *swarm) centre += o->transform().position();
        centre = centre / float(swarm->size());
        int near = 0;
        // Compares squared distances: 25 means within 5 units of the centre. Two objects 20 units
        // apart are each 10 from it, so near stays 0 and the source is stopped below.
        for (const auto& o : *swarm) near += (o->transform().position() - centre).sqrMagnitude() < 25;
        transform().SetPosition(centre);
        if (source) {
            // Up to 3 near objects take the first clip, 4 to 9 the second, 10 or more the third.
            // Strays do not count: 12 objects with 3 near the centre still sound small.
            size_t size = near < 4 ? 0 : near < 10 ? 1 : 2;
            SoundClip clip = size < clips.size() ? clips[size] : nullptr;
            // A new clip is heard at once, not after the old one ends.
            if (source->clip != clip) {
                source->Stop();
                source->clip = clip;
            }
            if (near == 0) source->Stop();
            else if (!source->isPlaying()) source->Play();
        }
        co_await engine::WaitForSeconds(0.2f);
    }
}

void AudioPitchUp::OnEnable() {
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) return;
    source->pitch = beginPitch;
    // A rise left over from an earlier enable would go on writing the pitch against the new one.
    tween_.Kill();
    // The tween's callback may run after the source is gone, so it holds a Ref and tests it on
    // each step.
    engine::Ref<engine::AudioSource> ref(source);
    tween_ = engine::Tweens::Value(
        beginPitch, endPitch, duration,
        [ref](float pitch) {
            if (engine::AudioSource* s = ref.get()) s->pitch = pitch;
        },
        &gameObject());
}

}  // namespace game
