#pragma once
// Small helpers for the save-file tests: raw file contents in the data folder.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frame/data/BinaryJson.h"
#include "frame/data/MultiPlatformFileIO.h"

namespace game::frame_test {

inline std::optional<std::string> ReadRaw(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline void WriteRaw(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

// The local day as the data layer spells it in rescue-copy names: yyyyMMdd.
inline std::string Today() {
    const std::string dated = MultiPlatformFileIO::DatedName("");
    return dated.substr(dated.size() - 8);
}

// The names in a folder, sorted.
inline std::vector<std::string> Names(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::optional<Json> ReadDoc(const std::filesystem::path& p) {
    auto raw = ReadRaw(p);
    if (!raw) return std::nullopt;
    return BinaryJson::Decode(*raw);
}

}  // namespace game::frame_test
