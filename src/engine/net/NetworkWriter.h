#pragma once
// The byte forms every network payload is made of, written little-endian.
//
//   bool        1 byte, 1 or 0
//   float       4 bytes IEEE 754
//   fixed int   4 (or 8) bytes two's complement
//   packed int  zigzag-folded (signed) and written in the variable-length
//               form: the first byte tells the length (1 to 9 bytes)
//   text        16-bit prefix: 0 for no text, else byte count + 1, then UTF-8;
//               at most kMaxTextBytes bytes
//   vectors     their floats in order (x, y[, z[, w]])
//
// A writer that was asked for something it cannot write (a text that is too
// long) turns failed(); whatever it holds must not be sent.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class NetworkWriter {
public:
    static constexpr size_t kMaxTextBytes = 32767;

    NetworkWriter() = default;
    NetworkWriter(const NetworkWriter&) = delete;
    NetworkWriter& operator=(const NetworkWriter&) = delete;

    std::span<const uint8_t> data() const { return bytes_; }
    size_t size() const { return bytes_.size(); }
    size_t capacity() const { return bytes_.capacity(); }
    bool failed() const { return failed_; }
    // Empties the writer for reuse; keeps its memory.
    void Reset() {
        bytes_.clear();
        failed_ = false;
    }
    // Marks the writer as unsendable (a value could not be written).
    void Fail() { failed_ = true; }

    void WriteByte(uint8_t b) { bytes_.push_back(b); }
    void WriteBytes(std::span<const uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
    void WriteUInt16(uint16_t v);
    void WriteInt32(int32_t v) { WriteUInt32(uint32_t(v)); }
    void WriteUInt32(uint32_t v);
    void WriteInt64(int64_t v) { WriteUInt64(uint64_t(v)); }
    void WriteUInt64(uint64_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);

    void WritePackedUInt32(uint32_t v) { WritePackedUInt64(v); }
    void WritePackedUInt64(uint64_t v);
    void WritePackedInt32(int32_t v) { WritePackedUInt32((uint32_t(v) << 1) ^ uint32_t(v >> 31)); }
    void WritePackedInt64(int64_t v) { WritePackedUInt64((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }

    // A present text (possibly empty).
    void WriteString(std::string_view s);
    void WriteString(const std::string& s) { WriteString(std::string_view(s)); }
    void WriteString(const char* s) { WriteString(std::string_view(s)); }
    // nullopt is "no text" (prefix 0).
    void WriteString(const std::optional<std::string>& s);
    void WriteNullString() { WriteUInt16(0); }

    void WriteVector2(Vector2 v) {
        WriteFloat(v.x);
        WriteFloat(v.y);
    }
    void WriteVector3(Vector3 v) {
        WriteFloat(v.x);
        WriteFloat(v.y);
        WriteFloat(v.z);
    }
    void WriteQuaternion(Quaternion q) {
        WriteFloat(q.x);
        WriteFloat(q.y);
        WriteFloat(q.z);
        WriteFloat(q.w);
    }
    void WriteColor(Color c) {
        WriteFloat(c.r);
        WriteFloat(c.g);
        WriteFloat(c.b);
        WriteFloat(c.a);
    }
    void WriteVector3Int(Vector3Int v) {
        WritePackedInt32(v.x);
        WritePackedInt32(v.y);
        WritePackedInt32(v.z);
    }

private:
    std::vector<uint8_t> bytes_;
    bool failed_ = false;
};

}  // namespace engine
