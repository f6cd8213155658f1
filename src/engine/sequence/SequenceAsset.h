#pragma once
// A sequence file as read (internal to the sequence library).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/sequence/SequencePlayer.h"

namespace engine {

struct SequenceAsset {
    struct Clip {
        std::string name;
        double start = 0, duration = 1, easeIn = 0, easeOut = 0;
        nlohmann::json params;
    };
    struct Track {
        std::string name, kind, binding;
        std::vector<Clip> clips;
    };

    std::string name;
    double duration = 0;
    SequencePlayer::Wrap wrap = SequencePlayer::Wrap::None;
    std::vector<Track> tracks;

    // Nothing (and the reason logged) when the file is refused.
    static std::shared_ptr<const SequenceAsset> Parse(std::string_view text, std::string_view source);
    // content/sequence/<name>.json, read once per world.
    static std::shared_ptr<const SequenceAsset> Load(std::string_view name);

    // Makes a track's clips from the file; false with a reason when one is refused.
    static bool MakeClips(const Track& data, SequenceTrack& track, std::string& error);

    static constexpr size_t kMaxTracks = 256;
    static constexpr size_t kMaxClips = 4096;
};

}  // namespace engine
