// The fields that template and scene files set on the sound players and the
// sound components, and the sound tables they read.
//
// A sound table is content/audio/tables/NAME.json:
//   { "entries": [ { "key": "Pick", "clip": "sounds/Pick", "minVolume": 0.7, ... },
//                  { "level": "Forest", "clip": "music/Forest" } ] }
// The global sounds take keys and ranges, the level music takes level
// categories. A broken entry is logged with its place and left out.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/ContentRefs.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "frame/services/BGMManager.h"
#include "frame/services/SFXManager.h"
#include "frame/services/SoundComponents.h"

namespace game {
namespace {

using nlohmann::json;

std::string TableFile(std::string_view name) { return "audio/tables/" + std::string(name) + ".json"; }

// The entries of a table, or none (logged) when the file is missing or is no table.
std::optional<json> ReadEntries(std::string_view name) {
    const std::string file = TableFile(name);
    std::optional<std::string> bytes = engine::Resources::LoadBytes(file);
    if (!bytes) {
        engine::Log::Error("No sound table {}", file);
        return std::nullopt;
    }
    json j = json::parse(*bytes, nullptr, false);
    if (!j.is_object() || !j.contains("entries") || !j["entries"].is_array()) {
        engine::Log::Error("{}: a sound table is an object with a list \"entries\"", file);
        return std::nullopt;
    }
    return j["entries"];
}

SoundClip FindClip(engine::World& w, std::string_view name) {
    return w.Singleton<engine::AudioSystem>().clips().Find(name);
}

// A number member of an entry; false (logged) when it is there but no number.
bool ReadRange(const json& e, const char* member, float& out, const std::string& where) {
    auto it = e.find(member);
    if (it == e.end()) return true;
    if (!it->is_number()) {
        engine::Log::Error("{}: \"{}\" is a number", where, member);
        return false;
    }
    out = it->get<float>();
    return true;
}

// Calls `each` with every entry of a table and its place, for messages.
template <class F>
void ForEachEntry(std::string_view table, F each) {
    std::optional<json> entries = ReadEntries(table);
    if (!entries) return;
    for (size_t i = 0; i < entries->size(); ++i) each((*entries)[i], TableFile(table) + " entry " + std::to_string(i));
}

bool Names(const json& e, const char* member) { return e.is_object() && e.contains(member) && e[member].is_string(); }

std::vector<SFXAsset> ReadGlobalSounds(engine::World& w, std::string_view table) {
    std::vector<SFXAsset> out;
    ForEachEntry(table, [&](const json& e, const std::string& where) {
        if (!Names(e, "key") || !Names(e, "clip")) {
            engine::Log::Error("{}: a global sound has a \"key\" and a \"clip\"", where);
            return;
        }
        SFXAsset a;
        a.key = e["key"].get<std::string>();
        a.clip = FindClip(w, e["clip"].get<std::string>());
        if (ReadRange(e, "minVolume", a.minVolume, where) && ReadRange(e, "maxVolume", a.maxVolume, where) &&
            ReadRange(e, "minPitch", a.minPitch, where) && ReadRange(e, "maxPitch", a.maxPitch, where))
            out.push_back(std::move(a));
    });
    return out;
}

std::vector<BGMAsset> ReadLevelMusic(engine::World&, std::string_view table) {
    std::vector<BGMAsset> out;
    ForEachEntry(table, [&](const json& e, const std::string& where) {
        std::optional<LevelCategory> level;
        if (Names(e, "level")) level = EnumFromString<LevelCategory>(e["level"].get<std::string>());
        if (!level || !Names(e, "clip")) {
            engine::Log::Error("{}: a level track has a \"level\" (a level category's name) and a \"clip\"", where);
            return;
        }
        out.push_back({*level, nullptr, e["clip"].get<std::string>()});
    });
    return out;
}

// A field that names a sound recipe and holds its clip.
template <class C>
auto ClipSetter(SoundClip C::*member) {
    return [member](C& c, const std::string& name) { c.*member = FindClip(c.world(), name); };
}
template <class C>
auto ClipListSetter(std::vector<SoundClip> C::*member) {
    return [member](C& c, const std::vector<std::string>& names) {
        (c.*member).clear();
        for (const std::string& n : names) (c.*member).push_back(FindClip(c.world(), n));
    };
}

const auto sfx = engine::ComponentFields<SFXManager>("SFXManager")
    .Text("sfxMixer", &SFXManager::sfxMixer)
    .Text("uiMixer", &SFXManager::uiMixer)
    .Ref("oneshot2d", &SFXManager::oneshot2d)
    .Ref("oneshot3d", &SFXManager::oneshot3d)
    .Ref("uiShot", &SFXManager::uiShot)
    .Int("max2dChannel", &SFXManager::max2dChannel)
    .Int("max3dChannel", &SFXManager::max3dChannel)
    .Int("maxUIChannel", &SFXManager::maxUIChannel)
    .Name("globalSFX", [](SFXManager& m, const std::string& table) { m.globalSFX = ReadGlobalSounds(m.world(), table); },
          "sound table");

const auto bgm = engine::ComponentFields<BGMManager>("BGMManager")
    .Text("bgmMixer", &BGMManager::bgmMixer)
    .Ref("bgmSource", &BGMManager::bgmSource)
    .Ref("bgmSource3D", &BGMManager::bgmSource3D)
    .Name("bgms", [](BGMManager& m, const std::string& table) { m.bgms = ReadLevelMusic(m.world(), table); },
          "sound table")
    .Name("battleBGM", ClipSetter(&BGMManager::battleBGM), "sound")
    .Name("bossBattleBGM", ClipSetter(&BGMManager::bossBattleBGM), "sound");

const auto soundControl = engine::ComponentFields<SoundControl>("SoundControl")
    .Bool("autoStopBGM", &SoundControl::autoStopBGM)
    .Name("bgmClip", ClipSetter(&SoundControl::bgmClip), "sound");

template <class C>
engine::ComponentFields<C> RandomSoundFields(const char* name) {
    return std::move(engine::ComponentFields<C>(name)
        .Bool("is2DSound", &C::is2DSound)
        .Bool("isLowPriority", &C::isLowPriority)
        .NameList("sounds", ClipListSetter<C>(&C::sounds), "sound")
        .Float("minVolume", &C::minVolume)
        .Float("maxVolume", &C::maxVolume)
        .Float("minPitch", &C::minPitch)
        .Float("maxPitch", &C::maxPitch)
        .Float("minDelay", &C::minDelay)
        .Float("maxDelay", &C::maxDelay));
}
const auto soundMod = RandomSoundFields<SoundMod>("SoundMod");
const auto autoplaySoundMod = RandomSoundFields<AutoplaySoundMod>("AutoplaySoundMod");

// Its tagged entries are set in code for now: files have no field kind for a
// list of records.
const auto animatorSound = engine::ComponentFields<AnimatorSound>("AnimatorSound")
    .Bool("is2DSound", &AnimatorSound::is2DSound)
    .Bool("isUISound", &AnimatorSound::isUISound);

const auto buttonSound = engine::ComponentFields<ButtonSound>("ButtonSound")
    .Name("highlightedSound", ClipSetter(&ButtonSound::highlightedSound), "sound")
    .Name("clickSound", ClipSetter(&ButtonSound::clickSound), "sound");

const auto beeAudio = engine::ComponentFields<BeeAudio>("BeeAudio")
    .NameList("clips", ClipListSetter(&BeeAudio::clips), "sound");

const auto audioPitchUp = engine::ComponentFields<AudioPitchUp>("AudioPitchUp")
    .Float("beginPitch", &AudioPitchUp::beginPitch)
    .Float("endPitch", &AudioPitchUp::endPitch)
    .Float("duration", &AudioPitchUp::duration);

engine::ContentRefs::KindRegistration tables("sound table", [](std::string_view name) {
    return engine::Resources::FindFile(TableFile(name)).has_value();
});

// Every clip a sound table names.
engine::ContentRefs::ScannerRegistration tableClips("sound tables", [](std::vector<engine::ContentRef>& out) {
    for (const std::string& name : engine::Resources::ListJson("audio/tables"))
        ForEachEntry(name, [&out](const json& e, const std::string& where) {
            if (Names(e, "clip")) out.push_back({"sound", e["clip"].get<std::string>(), where});
        });
});

}  // namespace
}  // namespace game
