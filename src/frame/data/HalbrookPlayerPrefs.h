#pragma once
// The persistent key-value store: settings, permanent progress and the user
// id, one JSON object read from "PLAYERPREFS" on first use. Setters change
// the document in memory only; it reaches the disk when Save is called.
// The cached document belongs to the current world.

#include <string>

#include "frame/data/Json.h"

namespace game {

class HalbrookPlayerPrefs {
public:
    static constexpr const char* PLAYERPREFS = "PLAYERPREFS";

    // The cached object, loaded on first use; nullptr while it is nothing
    // (the file's root was not an object and no setter has run since).
    static Json* JSON();

    static bool GetBool(const std::string& key, bool defaultValue = false);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});

    static void SetBool(const std::string& key, bool value);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    // True when the key holds a value other than null.
    static bool HasKey(const std::string& key);
    // Stores null under the key: it reads as missing and the null is saved.
    static void DeleteKey(const std::string& key);
    // Writes the document (an empty object when it is nothing), with the tip.
    static bool Save();
    // Replaces the document with an empty object and saves it at once.
    static bool DeleteAll();

private:
    static const Json& Value(const std::string& key);
    static void Set(const std::string& key, Json value);
};

}  // namespace game
