#pragma once
// Small helpers for the save-file tests: raw file contents in the data folder.

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "frame/data/BinaryJson.h"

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

inline std::optional<Json> ReadDoc(const std::filesystem::path& p) {
    auto raw = ReadRaw(p);
    if (!raw) return std::nullopt;
    return BinaryJson::Decode(*raw);
}

}  // namespace game::frame_test
