#pragma once
// The save-file layer: each file of the data folder holds one JSON object in
// the binary form. Every successful load leaves a copy under the name followed
// by "Backups"; a file that cannot be read is replaced by that copy, which is
// also kept as a dated rescue copy (the name, "Date" and yyyyMMdd).
//
// Each write also leaves a small checksum sidecar, the name followed by
// ".sum" (kSumSuffix). A file counts as unreadable when its bytes do not match
// its sidecar, do not decode or decode to anything but an object; a file
// without a sidecar is read as it is. Before the backup is used, the unreadable bytes (of
// the file, and of its backup when that is broken too) are kept as the name +
// "Broken" + yyyyMMdd, or "-2", "-3", ... after it when that copy already
// holds other bytes: the next save writes over the broken file, and nothing a
// player had goes without a copy. Earlier copies are never replaced.
//
// Files are replaced atomically: the new document goes to a temporary file of
// the writer's own in the same folder (name + ".tmp." + pid and a unique tail,
// created exclusively), is flushed to disk and renamed over the old one, so a
// crash or power cut mid-save leaves the previous file whole, and two
// processes saving one file leave one whole document or the other. Temporary
// files of writers that died are removed when the file is next loaded.

#include <optional>
#include <string>

#include "engine/core/Signal.h"
#include "frame/data/Json.h"

namespace game {

class MultiPlatformFileIO {
public:
    MultiPlatformFileIO() = default;

    static constexpr const char* kBackupSuffix = "Backups";
    static constexpr const char* kDateSuffix = "Date";
    static constexpr const char* kBrokenSuffix = "Broken";
    static constexpr const char* kSumSuffix = ".sum";

    // Writes the document (an empty object when it is nothing), then announces
    // the finished save (Saved), on which the window manager shows the saving
    // tip. False when the write failed (logged; the old file is left as it
    // was, and nothing is announced).
    static bool Save(const std::string& file, const Json& json);
    // The write alone, announced to no one. Creates the data folder when missing.
    static bool DefaultSave(const std::string& file, const Json& json);
    // DefaultLoad read as an object: a root of another kind gives nothing.
    static std::optional<Json> Load(const std::string& file);
    // Reads with backup and fallback; nothing only when neither the file nor
    // its backup can be read. Only an object is ever returned.
    static std::optional<Json> DefaultLoad(const std::string& file);
    // The file's root node; a missing file gives an empty object and an
    // unreadable one nothing.
    static std::optional<Json> DefaultLoadFile(const std::string& file);
    // Save(file, nothing): the file then holds an empty object.
    static bool Clear(const std::string& file);

    // Raised in the current world after each successful Save, with the file
    // name. Nothing without a world.
    using SavedSignal = engine::Signal<const std::string&>;
    static SavedSignal* Saved();

    // The data folder of the current world, and a file's path in it.
    static std::string DataFolder();
    static std::string PathOf(const std::string& file);
    // Today's rescue-copy name for a file: name + "Date" + yyyyMMdd (local date).
    static std::string DatedName(const std::string& file);
};

}  // namespace game
