/*
 * Chooses and plays the music in answer to scene loads and to rooms locking or unlocking. Those
 * handlers end in PlayBGM, which leaves a track alone if its source is already playing it and
 * otherwise stops both sources before starting one. is3D_ records which source was started last,
 * and pausing and resuming act on that one.
 */
#include "frame/services/BGMManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/GlobalFunction.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/ports/ILevelManager.h"

namespace game {
namespace {

// Runs a frame after Awake and holds the player by Ref, because it may be destroyed during that
// frame.
engine::Routine ApplyStoredVolume(engine::Ref<BGMManager> self) {
    co_await engine::NextFrame();
    if (BGMManager* m = self.get()) m->ResetVolume();
}

// Both must match: a source that has the clip but is paused or stopped does not count, so asking
// for that clip again starts it afresh.
bool Holds(const engine::AudioSource* s, const SoundClip& clip) { return s && s->clip == clip && s->isPlaying(); }

}  // namespace

void BGMManager::Awake() {
    sceneLoaded_ = {world().scenes().sceneLoaded,
                    [this](const engine::Scene& s, engine::LoadSceneMode m) { ChangeScene(s, m); }};
    onLock_ = EventDispatcher::Instance().AddListener(this, &BGMManager::OnLockRoom);
    onUnlock_ = EventDispatcher::Instance().AddListener(this, &BGMManager::OnUnlockRoom);
    GlobalFunction::StartRoutine(ApplyStoredVolume(engine::Ref<BGMManager>(this)), true);
}

// The connections call into this object, so they are dropped here, before it goes.
void BGMManager::OnDestroy() {
    SetApplicationIsQuitting();
    sceneLoaded_.Reset();
    onLock_ = {};
    onUnlock_ = {};
}

void BGMManager::PlayBGM(const SoundClip& clip) {
    // An empty clip is no request for silence: the current track goes on. StopBGM does that job.
    if (!clip || Holds(bgmSource.get(), clip)) return;
    StopBGM();
    is3D_ = false;
    if (engine::AudioSource* s = bgmSource.get()) {
        s->clip = clip;
        s->Play();
    }
}

void BGMManager::PlayBGM3D(const SoundClip& clip, engine::Vector3 position) {
    if (!clip || Holds(bgmSource3D.get(), clip)) return;
    // The positional source sits on this object, so moving the object places the sound. A clip
    // already playing there returns above and keeps its old place.
    transform().SetPosition(position);
    StopBGM();
    is3D_ = true;
    if (engine::AudioSource* s = bgmSource3D.get()) {
        s->clip = clip;
        s->Play();
    }
}

const SoundClip& BGMAsset::Clip(engine::World& w) {
    if (!clip && !clipName.empty()) {
        clip = w.Singleton<engine::AudioSystem>().clips().Find(clipName);
        // Clearing the name makes this a single lookup: if nothing is found, later calls return
        // the empty clip without searching again.
        clipName.clear();
    }
    return clip;
}

void BGMManager::PlayBGM(LevelCategory level) {
    // The first entry for the level wins; a level without an entry leaves the current track
    // playing.
    for (BGMAsset& a : bgms)
        if (a.level == level) {
            PlayBGM(a.Clip(world()));
            return;
        }
}

void BGMManager::StopBGM() {
    for (engine::AudioSource* s : {bgmSource.get(), bgmSource3D.get()})
        if (s) {
            s->Stop();
            s->clip = nullptr;
        }
}

void BGMManager::PauseBGM() {
    if (engine::AudioSource* s = BGMSource()) s->Pause();
}

void BGMManager::ResumeBGM() {
    engine::AudioSource* s = BGMSource();
    if (!s || s->isPlaying()) return;
    s->UnPause();
    if (!s->isPlaying()) s->Play();  // it was stopped, not paused: from the top
}

void BGMManager::PlayCustomBGM() {
    engine::GameObject* marker = world().FindWithTag("SoundControl");
    SoundControl* control = marker ? marker->GetComponent<SoundControl>() : nullptr;
    if (!control) {
        // Also reached when the tagged object has no SoundControl. Without a level manager the
        // basement's track is used.
        auto* level = GameManager::GetManager<ILevelManager>();
        PlayBGM(level ? level->LevelType() : LevelCategory::Basement);
    } else if (control->autoStopBGM) {
        StopBGM();
    } else if (control->bgmClip) {
        PlayBGM(control->bgmClip);
    }
}

void BGMManager::SetVolume(float ratio) {
    world().Singleton<engine::AudioSystem>().SetFloat(bgmMixer, "VOLUME", GlobalFunction::GetDbByRatio(ratio));
}

void BGMManager::ResetVolume() {
    SetVolume(HalbrookPlayerPrefs::GetFloat(std::string(GlobalConstant::BGM_VOLUME), GlobalConstant::Setting_BGMVolume_Default));
}

void BGMManager::ChangeScene(const engine::Scene&, engine::LoadSceneMode) { PlayCustomBGM(); }

// Acts on the category of the current room, not on the event; with no room known, or a category
// not listed here, the music stays as it is.
void BGMManager::OnLockRoom(const LockRoomEvent&) {
    auto* level = GameManager::GetManager<ILevelManager>();
    std::optional<RoomCategory> room = level ? level->CurrentRoomCategory() : std::nullopt;
    if (!room) return;
    switch (*room) {
        case RoomCategory::Boss: PlayBossBattleBGM(); break;
        case RoomCategory::Elite:
        case RoomCategory::Chest:
        case RoomCategory::NPC: PlayBattleBGM(); break;
        default: break;
    }
}

void BGMManager::OnUnlockRoom(const UnlockRoomEvent&) { PlayCustomBGM(); }

}  // namespace game
