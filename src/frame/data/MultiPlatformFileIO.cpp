#include "frame/data/MultiPlatformFileIO.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

constexpr const char* kTempMark = ".tmp.";

// A temporary name of this process's own beside `path`: two instances sharing
// a data folder (a host and a guest on one machine) must never write into one
// temporary file. The pid comes first, so a sweep can tell whose it was.
std::string TemporaryName(const std::string& path) {
    static std::atomic<uint64_t> counter{0};
    // Drawn fresh for each name, so a forked copy of the process draws its own.
    uint32_t random = 0;
    if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != ssize_t(sizeof random))
        random = uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
    char tail[64];
    std::snprintf(tail, sizeof tail, "%ld.%llu.%08x", long(::getpid()),
                  static_cast<unsigned long long>(counter.fetch_add(1)), unsigned(random));
    return path + kTempMark + tail;
}

void FlushFolder(const std::filesystem::path& dir) {
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// Writes the bytes to a new temporary file beside `path` (created exclusively,
// flushed to disk) and gives its name in `tmp`. Nothing is left behind on failure.
bool WriteTemporary(const std::string& path, const std::string& bytes, std::string& tmp, std::string& why) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
        tmp = TemporaryName(path);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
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
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

// Temporary file beside the target, flushed, then renamed over it; the folder
// is flushed too so the rename itself survives a power cut.
bool ReplaceAtomically(const std::string& path, const std::string& bytes, std::string& why) {
    std::string tmp;
    if (!WriteTemporary(path, bytes, tmp, why)) return false;
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    FlushFolder(std::filesystem::path(path).parent_path());
    return true;
}

enum class PlaceStatus { Placed, Taken, Failed };

// Like ReplaceAtomically, but never over an existing file: Taken when `path`
// is already there.
PlaceStatus PlaceNew(const std::string& path, const std::string& bytes, std::string& why) {
    std::string tmp;
    if (!WriteTemporary(path, bytes, tmp, why)) return PlaceStatus::Failed;
    // A hard link never replaces a file; where the file system has none, a
    // rename after checking that the name is free.
    PlaceStatus status = PlaceStatus::Placed;
    if (::link(tmp.c_str(), path.c_str()) != 0) {
        std::error_code ec;
        if (errno == EEXIST || std::filesystem::exists(path, ec)) {
            status = PlaceStatus::Taken;
        } else if (::rename(tmp.c_str(), path.c_str()) != 0) {
            status = PlaceStatus::Failed;
            why = std::strerror(errno);
        }
    }
    ::unlink(tmp.c_str());  // the link's second name, or nothing after a rename
    if (status == PlaceStatus::Placed) FlushFolder(std::filesystem::path(path).parent_path());
    return status;
}

// Removes the temporary files of a file that writers no longer running left
// behind (killed mid-save). A live writer's file is never touched.
void SweepTemporaries(const std::string& path) {
    std::filesystem::path target(path);
    std::filesystem::path dir = target.parent_path();
    const std::string prefix = target.filename().string() + kTempMark;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir.empty() ? "." : dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH) {
            std::error_code rm;
            std::filesystem::remove(entry.path(), rm);
        }
    }
}

// The checksum sidecar: name + ".sum", one line "crc32 xxxxxxxx" per accepted
// content. A save writes the sidecar first, naming the new bytes and the bytes
// the file still holds, then replaces the file: a crash between the two
// leaves a file that matches one of the lines.
constexpr const char* kSumSuffix = MultiPlatformFileIO::kSumSuffix;
constexpr const char* kSumMark = "crc32 ";

uint32_t Crc32(std::string_view bytes) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string SumLine(std::string_view bytes) {
    char line[32];
    std::snprintf(line, sizeof line, "%s%08x\n", kSumMark, unsigned(Crc32(bytes)));
    return line;
}

// Empty when the bytes may be taken: no sidecar (files from before sidecars,
// or copied in by hand), or a sidecar with a line for them. Otherwise why not.
std::string CheckSum(const std::string& path, std::string_view bytes) {
    std::string sum, why;
    switch (ReadWhole(path + kSumSuffix, sum, why)) {
        case ReadStatus::Missing: return {};
        case ReadStatus::Failed: return "its checksum can't be read: " + why;
        case ReadStatus::Ok: break;
    }
    const std::string want = SumLine(bytes);
    for (size_t at = 0; at < sum.size();) {
        size_t end = sum.find('\n', at);
        end = end == std::string::npos ? sum.size() : end + 1;
        if (sum.compare(at, end - at, want) == 0) return {};
        at = end;
    }
    return "its checksum does not match";
}

std::string Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char day[16];
    std::strftime(day, sizeof day, "%Y%m%d", &local);
    return day;
}

// A file of the data folder as a document. Anything but an object counts as
// unreadable: the game's files all hold objects, and taking a list or a number
// as the file's content would pass it on to the backup.
struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    std::optional<Json> doc;
    std::string bytes, why;
    bool haveBytes = false;  // read from disk, though maybe not decodable
};

FileRead ReadObjectFile(const std::string& file) {
    FileRead r;
    r.status = ReadWhole(MultiPlatformFileIO::PathOf(file), r.bytes, r.why);
    if (r.status != ReadStatus::Ok) return r;
    r.haveBytes = true;
    r.why = CheckSum(MultiPlatformFileIO::PathOf(file), r.bytes);
    if (!r.why.empty()) {
        r.status = ReadStatus::Failed;
        return r;
    }
    r.doc = BinaryJson::Decode(r.bytes, &r.why);
    if (r.doc && !r.doc->is_object()) {
        r.why = std::string("its root is ") + r.doc->type_name() + ", not an object";
        r.doc.reset();
    }
    if (!r.doc) r.status = ReadStatus::Failed;
    return r;
}

// Keeps the bytes of a file that can't be read before anything may write over
// it: as name + "Broken" + yyyyMMdd, or with "-2", "-3", ... when that copy
// already holds other bytes. No earlier copy is ever replaced. Says what was
// done, for the log line of the caller.
std::string KeepBroken(const std::string& file, const FileRead& read) {
    if (!read.haveBytes) return "no copy of it can be kept";
    const std::string& bytes = read.bytes;
    if (bytes.empty()) return "it is empty";
    const std::string base = file + MultiPlatformFileIO::kBrokenSuffix + Today();
    std::string why;
    for (int n = 1; n <= 100; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        const std::string path = MultiPlatformFileIO::PathOf(name);
        switch (PlaceNew(path, bytes, why)) {
            case PlaceStatus::Placed: return "its bytes are kept as " + name;
            case PlaceStatus::Failed: return "its bytes could not be kept (" + why + ")";
            case PlaceStatus::Taken: break;
        }
        std::string earlier, readWhy;
        if (ReadWhole(path, earlier, readWhy) == ReadStatus::Ok && earlier == bytes)
            return "its bytes were kept before as " + name;
    }
    return "its bytes could not be kept (too many copies today)";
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

std::string MultiPlatformFileIO::DatedName(const std::string& file) { return file + kDateSuffix + Today(); }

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
    std::string sum = SumLine(bytes), old, why;
    if (ReadWhole(path, old, why) == ReadStatus::Ok && SumLine(old) != sum) sum += SumLine(old);
    why.clear();
    if (!ReplaceAtomically(path + kSumSuffix, sum, why) || !ReplaceAtomically(path, bytes, why)) {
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
    if (!CheckSum(path, bytes).empty()) return std::nullopt;
    return BinaryJson::Decode(bytes);
}

std::optional<Json> MultiPlatformFileIO::DefaultLoad(const std::string& file) {
    const std::string backupName = file + kBackupSuffix;
    std::string path = PathOf(file);
    if (path.empty()) return Json::object();  // no data folder: nothing saved, nothing to keep
    SweepTemporaries(path);
    SweepTemporaries(path + kSumSuffix);

    FileRead main = ReadObjectFile(file);
    if (main.status == ReadStatus::Ok) {
        // The file read is the newest there is: taking the older backup
        // instead would let the next save write over what was read.
        if (!DefaultSave(backupName, *main.doc)) engine::Log::Warning("Can't write the backup of {}", file);
        return main.doc;
    }
    // Whatever follows may write over the main file (the next save) or the
    // backup: the bytes of either that can't be read are kept first.
    const std::string mainNote = main.status == ReadStatus::Failed ? KeepBroken(file, main) : std::string();
    FileRead backup = ReadObjectFile(backupName);
    const std::string backupNote =
        backup.status == ReadStatus::Failed ? KeepBroken(backupName, backup) : std::string();

    if (main.status == ReadStatus::Missing) {
        // A missing file must not wipe a good backup with an empty document:
        // take the backup instead, as for a file that cannot be read.
        if (backup.status == ReadStatus::Ok && !IsEmptyDocument(*backup.doc)) {
            engine::Log::Warning("{} is missing; using its backup", file);
        } else {
            if (backup.status == ReadStatus::Failed)
                engine::Log::Warning("{} is missing and its backup can't be read ({}); {}; starting empty", file,
                                     backup.why, backupNote);
            Json empty = Json::object();
            DefaultSave(backupName, empty);
            return empty;
        }
    } else if (main.status == ReadStatus::Failed) {
        engine::Log::Warning("Can't read {} ({}); {}; using its backup", file, main.why, mainNote);
    }

    if (backup.status == ReadStatus::Failed) {
        engine::Log::Error("Can't read {} nor its backup ({}); {}", file, backup.why, backupNote);
        return std::nullopt;
    }
    Json doc = backup.status == ReadStatus::Ok ? std::move(*backup.doc) : Json::object();
    DefaultSave(DatedName(file), doc);
    return doc;
}

std::optional<Json> MultiPlatformFileIO::Load(const std::string& file) {
    std::optional<Json> doc = DefaultLoad(file);
    if (!doc || !doc->is_object()) return std::nullopt;
    return doc;
}

bool MultiPlatformFileIO::Clear(const std::string& file) { return Save(file, JsonNothing()); }

}  // namespace game
