/*
 * Advances a play head over a shared, read-only sequence asset and turns its position into clip
 * and mixer calls. Loading only stores the asset; Build later makes this player's own tracks,
 * mixers and clip behaviours from it, at the first Play, Evaluate or SkipToEnd. Update moves the
 * time and handles the end of the sequence, while Evaluate compares each clip with the time, sends
 * start and stop calls on a change and then runs the track's mixer. Bindings set by code live
 * outside the built tracks, so they survive a rebuild.
 */
#include "engine/sequence/SequencePlayer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/sequence/SequenceAsset.h"

namespace engine {

// A copy shares the asset and keeps the settings, including a wrap mode changed by SetWrap. Built
// tracks, bindings and references set by code, signal listeners and the play head are left out, so
// the copy starts stopped at 0 and builds its own tracks.
SequencePlayer::SequencePlayer(const SequencePlayer& o)
    : Component(o),
      sequenceName(o.sequenceName),
      playOnAwake(o.playOnAwake),
      playOnEnable(o.playOnEnable),
      unscaledTime(o.unscaledTime),
      asset_(o.asset_),
      wrap_(o.wrap_) {}

SequencePlayer::~SequencePlayer() = default;

bool SequencePlayer::Load() {
    if (sequenceName.empty()) {
        Log::Error("Sequence player on '{}' names no sequence", gameObject().name());
        return false;
    }
    return Adopt(SequenceAsset::Load(sequenceName));
}

bool SequencePlayer::LoadFromText(std::string_view text, std::string_view source) {
    return Adopt(SequenceAsset::Parse(text, source));
}

// A null asset leaves the current sequence untouched, even while it plays. Otherwise Stop has to
// run before Unbuild, because the mixers need their OnStop while the tracks still exist. The
// file's wrap mode replaces one set earlier by SetWrap.
bool SequencePlayer::Adopt(std::shared_ptr<const SequenceAsset> a) {
    if (!a) return false;
    if (playing_) Stop();
    Unbuild();
    asset_ = std::move(a);
    wrap_ = asset_->wrap;
    return true;
}

bool SequencePlayer::Validate(std::string_view text, std::string_view source) {
    return SequenceAsset::Parse(text, source) != nullptr;
}

double SequencePlayer::duration() const { return asset_ ? asset_->duration : 0; }

// Depth-first search in which a parent is tested before its children and the first match wins. For
// "Gate/Door", first is "Gate" and rest is "Door"; a "Gate" without that child doesn't end the
// search, which goes on below it and through the other objects.
GameObject* SequencePlayer::FindSceneObject(World& w, std::string_view path) {
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view();
    GameObject* found = nullptr;
    std::function<void(GameObject&)> visit = [&](GameObject& go) {
        if (found) return;
        if (go.name() == first) {
            if (rest.empty()) found = &go;
            else if (Transform* t = go.transform().Find(rest)) found = &t->gameObject();
            if (found) return;
        }
        for (Transform* c : go.transform().children()) visit(c->gameObject());
    };
    // The active scene is searched first, so its objects win over persistent ones of the same
    // name.
    for (int scene : {w.scenes().GetActiveScene().handle, int(World::kPersistentScene)})
        for (GameObject* root : w.RootObjects(scene))
            if (!found) visit(*root);
    return found;
}

void SequencePlayer::Unbuild() {
    // Must come before the clear: active behaviours get their OnClipStop while they still exist.
    StopClips();
    tracks_.clear();
    built_ = false;
}

void SequencePlayer::Build() {
    Unbuild();
    if (!asset_) return;
    for (const SequenceAsset::Track& data : asset_->tracks) {
        BuiltTrack bt;
        bt.track = SequenceTrackRegistry::Create(data.kind);
        if (!bt.track) continue;
        bt.track->name = data.name;
        bt.track->kind = data.kind;
        bt.track->bindingName = data.binding;
        std::string error;
        if (!SequenceAsset::MakeClips(data, *bt.track, error)) {
            Log::Error("Sequence '{}': {}", asset_->name, error);
            continue;
        }
        // CreateMixer comes before the first CreateBehaviour, so a track can still name its clips
        // there. Behaviours and active flags are then filled in clip order, and one index serves
        // all three lists.
        bt.mixer = bt.track->CreateMixer(int(bt.track->clips.size()));
        for (auto& clip : bt.track->clips) bt.behaviours.push_back(clip->CreateBehaviour(*this));
        bt.active.assign(bt.track->clips.size(), false);
        for (const Override& o : overrides_)
            if (o.track == data.name) {
                bt.binding = o.target;
                bt.bindingSet = true;
            }
        // bindingSet is separate from the binding because code may bind a track to null on
        // purpose. Such a track stays unbound instead of falling back to the object named in the
        // file.
        if (!bt.bindingSet && !data.binding.empty())
            if (GameObject* go = FindSceneObject(world(), data.binding)) bt.binding = MakeRef(bt.track->ResolveBinding(*go));
        tracks_.push_back(std::move(bt));
    }
    built_ = true;
}

// The play head stays where it is. Active clips get OnClipStop from the old behaviours, and if the
// sequence was playing, the clips under the play head start again on the new ones.
void SequencePlayer::RebuildGraph() {
    bool was = playing_;
    Build();
    if (was) Evaluate();
}

void SequencePlayer::Play() {
    // With no asset and no name this returns quietly, without the error that Load would log.
    if (!asset_ && (sequenceName.empty() || !Load())) return;
    if (!built_) Build();
    playing_ = true;
    paused_ = false;
    // Raised before Evaluate, so listeners run before the first clips of this call start.
    played.Raise();
    Evaluate();
}

void SequencePlayer::Pause() {
    if (playing_) paused_ = true;
}

void SequencePlayer::Resume() { paused_ = false; }

void SequencePlayer::StopClips() {
    for (BuiltTrack& bt : tracks_)
        for (size_t i = 0; i < bt.active.size(); ++i)
            if (bt.active[i]) {
                // Cleared before the callback, so a nested StopClips doesn't notify this clip
                // again.
                bt.active[i] = false;
                if (bt.behaviours[i]) bt.behaviours[i]->OnClipStop(*this);
            }
}

void SequencePlayer::Stop() {
    // When nothing plays, only the play head is rewound; no callbacks run and stopped isn't
    // raised.
    if (!playing_) {
        time_ = 0;
        return;
    }
    // Cleared first, so a Stop called from a callback below takes the early return. Clips stop
    // before mixers, and the time is reset after both, so they can still read where the sequence
    // stopped; listeners of stopped see 0.
    playing_ = false;
    paused_ = false;
    StopClips();
    for (BuiltTrack& bt : tracks_)
        if (bt.mixer) bt.mixer->OnStop(bt.binding.get(), *this);
    time_ = 0;
    stopped.Raise();
}

void SequencePlayer::SetTime(double t) {
    double d = duration();
    time_ = t < 0 ? 0 : (t > d ? d : t);
}

void SequencePlayer::SkipToEnd() {
    if (!asset_) return;
    if (!built_) Build();
    const double d = duration();
    // Where each clip ahead is at its full weight: just past its rise.
    std::vector<double> stops;
    for (const BuiltTrack& bt : tracks_)
        for (const auto& c : bt.track->clips)
            if (c->start > time_ && c->start < d)
                stops.push_back(std::max(c->start, std::min(c->start + c->easeIn, c->end() - 1e-6)));
    std::sort(stops.begin(), stops.end());
    // Clips that share a stop are handled by one Evaluate.
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    for (double t : stops) {
        time_ = t;
        Evaluate();
    }
    time_ = d;
    Evaluate();
    // A player that wasn't playing stays at the end, and stopped isn't raised.
    if (!playing_) return;
    if (wrap_ == Wrap::None) Stop();
    else if (wrap_ == Wrap::Loop) time_ = 0;
}

void SequencePlayer::Evaluate() {
    if (!asset_) return;
    if (!built_) Build();
    const double d = duration();
    std::vector<MixerInput> inputs;
    for (BuiltTrack& bt : tracks_) {
        inputs.clear();
        for (size_t i = 0; i < bt.track->clips.size(); ++i) {
            const SequenceClip& c = *bt.track->clips[i];
            // A clip that ends with the sequence still counts on its last frame.
            bool in = c.Contains(time_) || (time_ >= d && c.end() >= d && c.start <= time_);
            SequenceClipBehaviour* b = bt.behaviours[i].get();
            // Calls are sent only when the state changes. A clip that the play head jumps over
            // between two evaluations gets neither call.
            if (in && !bt.active[i]) {
                bt.active[i] = true;
                if (b) b->OnClipStart(*this);
            } else if (!in && bt.active[i]) {
                bt.active[i] = false;
                if (b) b->OnClipStop(*this);
            }
            // Clips outside the time are passed too, with weight 0, so an input's index always
            // equals its clip's index.
            inputs.push_back({b, in ? c.WeightAt(time_) : 0.0f, &c});
        }
        if (bt.mixer) bt.mixer->ProcessFrame(inputs, bt.binding.get(), *this);
    }
}

bool SequencePlayer::HasTrack(std::string_view trackName) const {
    if (!asset_) return false;
    for (const auto& t : asset_->tracks)
        if (t.name == trackName) return true;
    return false;
}

// Needs a loaded asset, since the name is checked against it. The override is kept for later
// builds, and tracks already built are changed at once, so no rebuild is needed. Tracks sharing
// the name are all bound.
bool SequencePlayer::SetBinding(std::string_view trackName, Object* target) {
    if (!HasTrack(trackName)) return false;
    bool replaced = false;
    for (Override& o : overrides_)
        if (o.track == trackName) {
            o.target = MakeRef(target);
            replaced = true;
        }
    if (!replaced) overrides_.push_back({std::string(trackName), MakeRef(target)});
    for (BuiltTrack& bt : tracks_)
        if (bt.track->name == trackName) {
            bt.binding = MakeRef(target);
            bt.bindingSet = true;
        }
    return true;
}

// Before the tracks are built, only bindings set by code are known; one named in the file gives
// null until Build has looked it up.
Object* SequencePlayer::GetBinding(std::string_view trackName) const {
    for (const BuiltTrack& bt : tracks_)
        if (bt.track->name == trackName) return bt.binding.get();
    for (const Override& o : overrides_)
        if (o.track == trackName) return o.target.get();
    return nullptr;
}

void SequencePlayer::SetReference(std::string name, Object* target) {
    for (auto& [n, r] : references_)
        if (n == name) {
            r = MakeRef(target);
            return;
        }
    references_.emplace_back(std::move(name), target);
}

Object* SequencePlayer::ResolveReference(std::string_view name) const {
    // A name set to null here ends the lookup with null, without searching the scene.
    for (const auto& [n, r] : references_)
        if (n == name) return r.get();
    return FindSceneObject(world(), name);
}

void SequencePlayer::Awake() {
    if (!asset_ && !sequenceName.empty()) Load();
    if (playOnAwake) Play();
}

void SequencePlayer::OnEnable() {
    if (playOnEnable && !playing_) Play();
}

void SequencePlayer::OnDisable() { Stop(); }

void SequencePlayer::Update() {
    if (!playing_ || paused_) return;
    time_ += unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    const double d = duration();
    if (time_ >= d) {
        // A looping time of 3.2 in a sequence of length 3 becomes 0.2, so the overshoot isn't
        // lost. A zero length is kept away from fmod, which would give NaN, and holds at 0
        // instead.
        if (wrap_ == Wrap::Loop && d > 0) {
            time_ = std::fmod(time_, d);
        } else {
            // Under Hold the time is put back to the end each frame, and the mixers go on being
            // called there.
            time_ = d;
            if (wrap_ == Wrap::None) {
                Evaluate();  // the last frame still acts
                Stop();
                return;
            }
        }
    }
    Evaluate();
}

}  // namespace engine
