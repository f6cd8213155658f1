#include "frame/data/MultiPlatformFileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "frame/data/BinaryJson.h"

namespace game {
namespace {

enum class ReadStatus { Ok, Missing, Failed };

ReadStatus ReadWhole(const std::string& path, std::string& bytes, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        why = std::strerror(errno);
        return ReadStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) bytes.reserve(size_t(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        bytes.append(buf, size_t(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

bool WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

// Temporary file beside the target, flushed, then renamed over it; the folder
// is flushed too so the rename itself survives a power cut.
bool ReplaceAtomically(const std::string& path, const std::string& bytes, std::string& why) {
    std::filesystem::path target(path);
    std::filesystem::path dir = target.parent_path();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    if (!ok) why = std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool IsEmptyDocument(const Json& doc) { return IsNothing(doc) || ((doc.is_object() || doc.is_array()) && doc.empty()); }

struct SaveNotices {
    MultiPlatformFileIO::SavedSignal saved;
};

}  // namespace

MultiPlatformFileIO::SavedSignal* MultiPlatformFileIO::Saved() {
    engine::World* w = engine::World::Current();
    return w ? &w->Singleton<SaveNotices>().saved : nullptr;
}

std::string MultiPlatformFileIO::DataFolder() {
    engine::World* w = engine::World::Current();
    return w ? w->dataPath() : std::string();
}

std::string MultiPlatformFileIO::PathOf(const std::string& file) {
    std::string dir = DataFolder();
    if (dir.empty()) return std::string();
    return dir + "/" + file;
}

std::string MultiPlatformFileIO::DatedName(const std::string& file) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char day[16];
    std::strftime(day, sizeof day, "%Y%m%d", &local);
    return file + kDateSuffix + day;
}

bool MultiPlatformFileIO::Save(const std::string& file, const Json& json) {
    // A failed write is logged by DefaultSave and announced to no one.
    if (!DefaultSave(file, json)) return false;
    if (SavedSignal* saved = Saved()) saved->Raise(file);
    return true;
}

bool MultiPlatformFileIO::DefaultSave(const std::string& file, const Json& json) {
    std::string path = PathOf(file);
    if (path.empty()) {
        engine::Log::Error("Can't save {}: no data folder", file);
        return false;
    }
    std::string bytes = BinaryJson::Encode(IsNothing(json) ? Json::object() : json);
    std::string why;
    if (!ReplaceAtomically(path, bytes, why)) {
        engine::Log::Error("Can't save {}: {}", path, why);
        return false;
    }
    return true;
}

std::optional<Json> MultiPlatformFileIO::DefaultLoadFile(const std::string& file) {
    std::string path = PathOf(file);
    if (path.empty()) return Json::object();
    std::string bytes, why;
    switch (ReadWhole(path, bytes, why)) {
        case ReadStatus::Missing: return Json::object();
        case ReadStatus::Failed: return std::nullopt;
        case ReadStatus::Ok: break;
    }
    return BinaryJson::Decode(bytes);
}

std::optional<Json> MultiPlatformFileIO::DefaultLoad(const std::string& file) {
    const std::string backupName = file + kBackupSuffix;
    std::string path = PathOf(file);
    if (path.empty()) return Json::object();  // no data folder: nothing saved, nothing to keep
    std::string bytes, why;
    ReadStatus status = ReadWhole(path, bytes, why);

    std::optional<Json> backup;
    if (status == ReadStatus::Missing) {
        // A missing file must not wipe a good backup with an empty document:
        // take the backup instead, as for a file that cannot be read.
        backup = DefaultLoadFile(backupName);
        if (backup && !IsEmptyDocument(*backup)) {
            engine::Log::Warning("{} is missing; using its backup", file);
        } else {
            Json empty = Json::object();
            if (DefaultSave(backupName, empty)) return empty;
            backup = DefaultLoadFile(backupName);
        }
    } else {
        std::optional<Json> doc;
        if (status == ReadStatus::Ok) doc = BinaryJson::Decode(bytes, &why);
        if (doc) {
            if (DefaultSave(backupName, *doc)) return doc;
            engine::Log::Warning("Can't write the backup of {}; using the backup", file);
        } else {
            engine::Log::Warning("Can't read {} ({}); using its backup", file, why);
        }
        backup = DefaultLoadFile(backupName);
    }

    if (!backup) {
        engine::Log::Error("Can't read {} nor its backup", file);
        return std::nullopt;
    }
    DefaultSave(DatedName(file), *backup);
    return backup;
}

std::optional<Json> MultiPlatformFileIO::Load(const std::string& file) {
    std::optional<Json> doc = DefaultLoad(file);
    if (!doc || !doc->is_object()) return std::nullopt;
    return doc;
}

bool MultiPlatformFileIO::Clear(const std::string& file) { return Save(file, JsonNothing()); }

}  // namespace game
