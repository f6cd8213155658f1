#pragma once
// The music player: one track at a time, two-dimensional or from a place in
// the world. Each scene load plays the level theme's track unless the scene
// overrides it (SoundControl); locked fight rooms switch to the battle or
// boss track and back when they unlock. A track already playing is never
// restarted, so the rooms of one level play on through their loads.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "frame/data/GameTypes.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/services/SFXManager.h"

namespace game {

// The track of one level theme. A table names its clip, which is made when
// the level first plays it: a start makes only the music it plays.
struct BGMAsset {
    LevelCategory level = LevelCategory::Basement;
    SoundClip clip;
    std::string clipName;  // made into `clip` on first use when set

    const SoundClip& Clip(engine::World& w);
};

class BGMManager : public engine::Component {
public:
    // The world's music player, made from the "BGMManager" template on first
    // use and kept across scene loads; nothing once a player was destroyed
    // (the process is ending), so callers check for nothing.
    static BGMManager* SharedInstance();
    static bool applicationIsQuitting();

    std::string bgmMixer = "Music";
    engine::Ref<engine::AudioSource> bgmSource;    // two-dimensional
    engine::Ref<engine::AudioSource> bgmSource3D;  // positional, on the player's own object
    std::vector<BGMAsset> bgms;                    // searched in order
    SoundClip battleBGM, bossBattleBGM;

    // The source of the current track.
    engine::AudioSource* BGMSource() const { return (is3D_ ? bgmSource3D : bgmSource).get(); }
    bool is3D() const { return is3D_; }

    void PlayBGM(const SoundClip& clip);
    void PlayBGM3D(const SoundClip& clip, engine::Vector3 position);
    void PlayBGM(LevelCategory level);
    void PlayBattleBGM() { PlayBGM(battleBGM); }
    void PlayBossBattleBGM() { PlayBGM(bossBattleBGM); }
    // Stops both sources and forgets their tracks.
    void StopBGM();
    void PauseBGM();
    // A paused track goes on where it stopped.
    void ResumeBGM();
    // The scene's music: its SoundControl's choice, else the level theme's track.
    void PlayCustomBGM();

    void SetVolume(float ratio);
    // The stored "BGM_VOLUME".
    void ResetVolume();

    void ChangeScene(const engine::Scene& scene, engine::LoadSceneMode mode);
    void OnLockRoom(const LockRoomEvent& e);
    void OnUnlockRoom(const UnlockRoomEvent& e);

    void Awake() override;
    void OnDestroy() override;

private:
    static void SetApplicationIsQuitting();

    bool is3D_ = false;
    engine::ScopedConnection<const engine::Scene&, engine::LoadSceneMode> sceneLoaded_;
    EventDispatcher::Subscription onLock_, onUnlock_;
};

// A scene's music override, on the object tagged "SoundControl": silence,
// or a track of its own. With neither, the track playing goes on.
class SoundControl : public engine::Component {
public:
    bool autoStopBGM = false;
    SoundClip bgmClip;
};

}  // namespace game
