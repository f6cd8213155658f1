#pragma once
// Plays an authored sequence (content/sequence/<name>.json) on an object:
// play, pause, stop, a play head that can be moved, and tracks bound to
// scene objects by name or by code. The play head runs on scaled game time
// (or real time) during Update; each frame every track's mixer is called.
//
// Sequence file:
//   { "duration": 3, "wrap": "None",
//     "tracks": [ { "name": "Gate", "kind": "ActivationTrack", "binding": "Gate",
//                   "clips": [ { "start": 1, "duration": 2, "easeIn": 0, "easeOut": 0, "params": {} } ] } ] }
// "wrap" at the end: "None" stops, "Hold" stays on the last frame, "Loop"
// starts over. A track kind that is not registered refuses the file.
// A binding names a scene object (inactive ones too), optionally as a path
// "Parent/Child"; a track whose object is missing plays unbound.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/sequence/SequenceTrack.h"

namespace engine {

struct SequenceAsset;

class SequencePlayer : public Component {
public:
    enum class Wrap { None, Hold, Loop };

    SequencePlayer() = default;
    SequencePlayer(const SequencePlayer& o);
    ~SequencePlayer() override;

    std::string sequenceName;
    bool playOnAwake = false;
    // Plays from the start each time the component is enabled (disabling stops it).
    bool playOnEnable = false;
    bool unscaledTime = false;

    bool Load();
    bool LoadFromText(std::string_view text, std::string_view source);
    bool IsLoaded() const { return asset_ != nullptr; }
    // Checks a sequence file as Load would (content checks).
    static bool Validate(std::string_view text, std::string_view source);

    // Builds the tracks if needed and plays from the play head.
    void Play();
    void Pause();
    void Resume();
    // Stops and puts the play head back to 0.
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    double duration() const;
    double time() const { return time_; }
    // Moves the play head; the next evaluation acts at the new time.
    void SetTime(double t);
    // Ends the sequence now as if it had played through: every clip still
    // ahead acts once at its full weight (so its messages are sent and its
    // objects switched), in the order of their starts, then the last frame
    // acts and the wrap mode applies ("None" stops, "Hold" holds, "Loop"
    // plays on from the start).
    void SkipToEnd();
    Wrap wrap() const { return wrap_; }
    void SetWrap(Wrap w) { wrap_ = w; }

    // Calls every mixer for the current time now.
    void Evaluate();
    // Builds the tracks again from the file (bindings by code are kept).
    void RebuildGraph();

    // Binds a track by its name, in place of its binding by object name;
    // false when the sequence has no such track.
    bool SetBinding(std::string_view trackName, Object* target);
    Object* GetBinding(std::string_view trackName) const;
    bool HasTrack(std::string_view trackName) const;
    // The reference table clips resolve their scene references through:
    // names set here first, then scene objects of that name.
    void SetReference(std::string name, Object* target);
    Object* ResolveReference(std::string_view name) const;

    Signal<> played;
    Signal<> stopped;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // A scene object by name or "Parent/Child" path, inactive ones included.
    static GameObject* FindSceneObject(World& w, std::string_view nameOrPath);

private:
    struct BuiltTrack {
        std::unique_ptr<SequenceTrack> track;
        std::unique_ptr<SequenceMixer> mixer;
        std::vector<std::unique_ptr<SequenceClipBehaviour>> behaviours;
        std::vector<bool> active;
        Ref<Object> binding;
        bool bindingSet = false;
    };
    struct Override {
        std::string track;
        Ref<Object> target;
    };

    bool Adopt(std::shared_ptr<const SequenceAsset> a);
    void Build();
    void Unbuild();
    void StopClips();

    std::shared_ptr<const SequenceAsset> asset_;
    std::vector<BuiltTrack> tracks_;
    std::vector<Override> overrides_;
    std::vector<std::pair<std::string, Ref<Object>>> references_;
    bool built_ = false;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    Wrap wrap_ = Wrap::None;
};

}  // namespace engine
