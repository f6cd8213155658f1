/*
 * Turns the JSON text of a sequence into a checked SequenceAsset, and gives clips and tracks their
 * base behaviour. Parse reads tracks and clips into plain data, then has MakeClips build real
 * clips from it to prove that the track's kind accepts them. A refusal inside Parse travels as an
 * exception and ends as one logged error and nullptr, so the caller never receives a half-read
 * asset. A track kind must be in SequenceTrackRegistry before a file that uses it is parsed.
 */
#include "engine/sequence/SequenceAsset.h"

#include <algorithm>
#include <map>

#include "engine/core/ContentCache.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace engine {

using nlohmann::json;

namespace {

// Carries the reason for a refusal from the helpers up to the catch in Parse, which adds the
// source to the message.
struct Bad {
    std::string what;
};

double Seconds(const json& o, const char* key, double fallback, const std::string& where) {
    if (!o.contains(key)) return fallback;
    // Only a missing key takes the fallback; a null, a text or a negative number refuses the file.
    if (!o[key].is_number() || o[key].get<double>() < 0) throw Bad{where + ": '" + key + "' must be 0 or more seconds"};
    return o[key].get<double>();
}

std::string Text(const json& o, const char* key, const std::string& where, bool required) {
    if (!o.contains(key)) {
        if (required) throw Bad{where + " needs a text '" + key + "'"};
        return {};
    }
    if (!o[key].is_string()) throw Bad{where + ": '" + key + "' must be text"};
    return o[key].get<std::string>();
}

}  // namespace

// Replaces the track's clips with new ones made from the data. On false, `error` says why and the
// track holds just the clips before the refused one, so the caller should not use it.
bool SequenceAsset::MakeClips(const Track& data, SequenceTrack& track, std::string& error) {
    track.clips.clear();
    for (const Clip& c : data.clips) {
        std::unique_ptr<SequenceClip> clip = track.NewClip();
        if (!clip) {
            error = "track kind '" + data.kind + "' made no clip";
            return false;
        }
        // Easing works by a partial weight, so a kind without the Blending flag may only have both
        // eases at 0.
        if ((c.easeIn > 0 || c.easeOut > 0) && !(clip->clipCaps() & ClipCaps::Blending)) {
            error = "track '" + data.name + "' clip at " + std::to_string(c.start) + " s: clips of kind '" +
                    data.kind + "' do not blend, so they take no easeIn or easeOut";
            return false;
        }
        clip->displayName = c.name;
        clip->start = c.start;
        clip->duration = c.duration;
        clip->easeIn = c.easeIn;
        clip->easeOut = c.easeOut;
        if (!clip->ReadParameters(c.params, error)) {
            // The clip's own reason is still in `error` here; the track and start time go in front
            // of it.
            error = "track '" + data.name + "' clip at " + std::to_string(c.start) + " s: " + error;
            return false;
        }
        track.clips.push_back(std::move(clip));
    }
    return true;
}

std::shared_ptr<const SequenceAsset> SequenceAsset::Parse(std::string_view text, std::string_view source) {
    auto a = std::make_shared<SequenceAsset>();
    a->name = std::string(source);
    try {
        json j = json::parse(text.begin(), text.end());
        if (!j.is_object()) throw Bad{"the file is not a JSON object"};
        // A misspelt top-level member refuses the file instead of being silently ignored.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "duration" && it.key() != "wrap" && it.key() != "tracks" && it.key() != "comment")
                throw Bad{"unknown member '" + it.key() + "'"};
        std::string wrap = Text(j, "wrap", "the file", false);
        if (wrap == "Hold") a->wrap = SequencePlayer::Wrap::Hold;
        else if (wrap == "Loop") a->wrap = SequencePlayer::Wrap::Loop;
        else if (!wrap.empty() && wrap != "None") throw Bad{"'wrap' is None, Hold or Loop"};
        double end = 0;
        size_t clipCount = 0;
        if (j.contains("tracks")) {
            if (!j["tracks"].is_array() || j["tracks"].size() > kMaxTracks) throw Bad{"'tracks' must be a list"};
            for (const json& t : j["tracks"]) {
                if (!t.is_object()) throw Bad{"a track must be an object"};
                Track tr;
                tr.kind = Text(t, "kind", "a track", true);
                tr.name = Text(t, "name", "a track", false);
                if (tr.name.empty()) tr.name = tr.kind;
                tr.binding = Text(t, "binding", "track '" + tr.name + "'", false);
                std::string where = "track '" + tr.name + "'";
                if (!SequenceTrackRegistry::Has(tr.kind)) throw Bad{where + ": unknown track kind '" + tr.kind + "'"};
                if (t.contains("clips")) {
                    if (!t["clips"].is_array()) throw Bad{where + ": 'clips' must be a list"};
                    for (const json& c : t["clips"]) {
                        // The count runs across the tracks, so kMaxClips limits the whole file and
                        // not one track.
                        if (++clipCount > kMaxClips) throw Bad{"too many clips"};
                        if (!c.is_object()) throw Bad{where + ": a clip must be an object"};
                        Clip cl;
                        cl.name = Text(c, "name", where, false);
                        cl.start = Seconds(c, "start", 0, where);
                        cl.duration = Seconds(c, "duration", 1, where);
                        // Each ease is cut to the clip's length: easeIn 3 on a clip of 1 s becomes
                        // 1. The two are cut separately and may still overlap, which WeightAt
                        // handles.
                        cl.easeIn = std::min(Seconds(c, "easeIn", 0, where), cl.duration);
                        cl.easeOut = std::min(Seconds(c, "easeOut", 0, where), cl.duration);
                        cl.params = c.contains("params") ? c["params"] : json::object();
                        if (!cl.params.is_object()) throw Bad{where + ": 'params' must be an object"};
                        // The latest clip end so far: clips at 0 for 2 s and at 3 for 1.5 s give
                        // 4.5.
                        end = std::max(end, cl.start + cl.duration);
                        tr.clips.push_back(std::move(cl));
                    }
                }
                // The track's own clip kind must accept each clip's parameters.
                std::unique_ptr<SequenceTrack> probe = SequenceTrackRegistry::Create(tr.kind);
                std::string error;
                // The probe track is dropped after this test; the asset keeps the plain data in
                // `tr`.
                if (!probe || !MakeClips(tr, *probe, error)) throw Bad{error};
                a->tracks.push_back(std::move(tr));
            }
        }
        // A duration in the file wins over the last clip's end, even when it is shorter. Without
        // clips or a given duration the result is 0.
        a->duration = Seconds(j, "duration", end, "the file");
    } catch (const json::exception& e) {
        Log::Error("Sequence '{}' refused: not valid JSON ({})", source, e.what());
        return nullptr;
    } catch (const Bad& e) {
        Log::Error("Sequence '{}' refused: {}", source, e.what);
        return nullptr;
    }
    return a;
}

std::shared_ptr<const SequenceAsset> SequenceAsset::Load(std::string_view name) {
    return LoadContentOnce<SequenceAsset>("sequence", name, "Sequence", &SequenceAsset::Parse);
}

// --- the base classes ---------------------------------------------------------

float SequenceClip::WeightAt(double t) const {
    // Both ends belong to the clip, so without easing the weight is still 1 at exactly end(), and
    // two clips that touch both count at that instant.
    if (t < start || t > end()) return 0;
    double w = 1;
    if (easeIn > 0 && t < start + easeIn) w = std::min(w, (t - start) / easeIn);
    // With start 2, end 6, easeIn 1 and easeOut 2, time 2.25 gives 0.25 and time 5 gives (6 - 5) /
    // 2 = 0.5. Where the eases overlap, the lower weight counts. The tests above 0 also keep a
    // zero ease from being divided by.
    if (easeOut > 0 && t > end() - easeOut) w = std::min(w, (end() - t) / easeOut);
    return float(std::clamp(w, 0.0, 1.0));
}

bool SequenceClip::ReadParameters(const json& params, std::string& error) {
    // Parse supplies an empty object when a clip has no 'params', so such a clip passes here.
    if (params.is_object() && params.empty()) return true;
    error = "this clip kind takes no parameters";
    return false;
}

std::unique_ptr<SequenceClipBehaviour> SequenceClip::CreateBehaviour(SequencePlayer&) {
    return std::make_unique<SequenceClipBehaviour>();
}

// The bound object is the GameObject itself; ActivationTrack keeps this, as its mixer works on a
// GameObject.
Object* SequenceTrack::ResolveBinding(GameObject& go) { return &go; }

}  // namespace engine
