/*
 * Serves typed reads and writes by key from one JSON object cached in the current world. Getters
 * look keys up through Value and setters store through Set; both go through JSON(), which loads
 * the document on first use. Without a current world an error is logged, reads give the caller's
 * default and writes are dropped.
 */
#include "frame/data/HalbrookPlayerPrefs.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "frame/data/MultiPlatformFileIO.h"

namespace game {
namespace {

// One cached document per world, so a host and a guest in one process keep
// stores of their own.
struct PrefsDocument {
    bool loaded = false;
    std::optional<Json> json;
};

PrefsDocument* Document() {
    engine::World* w = engine::World::Current();
    if (!w) {
        engine::Log::Error("HalbrookPlayerPrefs used without a world");
        return nullptr;
    }
    return &w->Singleton<PrefsDocument>();
}

}  // namespace

Json* HalbrookPlayerPrefs::JSON() {
    PrefsDocument* d = Document();
    if (!d) return nullptr;
    // Loaded once per world; a root that was not an object stays nothing
    // until the first setter starts a new object.
    if (!d->loaded) {
        // Set before the load, so a load that gives nothing isn't repeated on each later access.
        d->loaded = true;
        d->json = MultiPlatformFileIO::Load(PLAYERPREFS);
    }
    return d->json ? &*d->json : nullptr;
}

const Json& HalbrookPlayerPrefs::Value(const std::string& key) {
    Json* j = JSON();
    return j ? JsonMember(*j, key) : JsonNothing();
}

void HalbrookPlayerPrefs::Set(const std::string& key, Json value) {
    // Loading comes first: an object started before it would be replaced by the loaded one at the
    // next read, losing the new value.
    Json* j = JSON();
    if (!j) {
        PrefsDocument* d = Document();
        if (!d) return;
        d->json = Json::object();
        j = &*d->json;
    }
    (*j)[key] = std::move(value);
}

bool HalbrookPlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
    const Json& v = Value(key);
    // Only a missing or null value gives the default; a value of another kind is converted, so a
    // text reads as false even when defaultValue is true.
    return IsNothing(v) ? defaultValue : JsonToBool(v);
}

int HalbrookPlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const Json& v = Value(key);
    return IsNothing(v) ? defaultValue : JsonToInt(v);
}

float HalbrookPlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const Json& v = Value(key);
    return IsNothing(v) ? defaultValue : JsonToFloat(v);
}

std::string HalbrookPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const Json& v = Value(key);
    return IsNothing(v) ? defaultValue : JsonToString(v);
}

void HalbrookPlayerPrefs::SetBool(const std::string& key, bool value) { Set(key, value); }
// A double holds each 32-bit integer exactly, so GetInt gives back the same number.
void HalbrookPlayerPrefs::SetInt(const std::string& key, int value) { Set(key, double(value)); }
void HalbrookPlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, double(value)); }
void HalbrookPlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool HalbrookPlayerPrefs::HasKey(const std::string& key) { return !IsNothing(Value(key)); }

void HalbrookPlayerPrefs::DeleteKey(const std::string& key) { Set(key, nullptr); }

bool HalbrookPlayerPrefs::Save() {
    // Loads the document if nothing has yet, so an early Save writes back what was stored.
    Json* j = JSON();
    return MultiPlatformFileIO::Save(PLAYERPREFS, j ? *j : Json::object());
}

bool HalbrookPlayerPrefs::DeleteAll() {
    PrefsDocument* d = Document();
    if (!d) return false;
    // Save goes through JSON(), which would otherwise load the old file over the empty object.
    d->loaded = true;
    d->json = Json::object();
    return Save();
}

}  // namespace game
