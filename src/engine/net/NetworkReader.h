#pragma once
// Reads the byte forms of NetworkWriter from bytes that came from a peer.
//
// Every read is checked against the bytes that remain. The first read that
// does not fit (or a value that is out of its form's range) makes the reader
// failed(): it then reads nothing more and every read gives a zero value, so
// a decoder reads its fields in order and checks ok() once at the end.
// Counts and lengths are checked against the remaining bytes before anything
// is allocated.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class NetworkIdentity;
class World;

class NetworkReader {
public:
    static constexpr uint32_t kMaxTextPrefix = 32768;

    NetworkReader() = default;
    explicit NetworkReader(std::span<const uint8_t> bytes, World* world = nullptr) : bytes_(bytes), world_(world) {}

    bool ok() const { return !failed_; }
    bool failed() const { return failed_; }
    void Fail() {
        failed_ = true;
        pos_ = bytes_.size();
    }
    size_t position() const { return pos_; }
    size_t remaining() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }
    // The world whose networked objects references are looked up in.
    World* world() const { return world_; }

    uint8_t ReadByte();
    // The next n bytes (empty and failed when fewer remain).
    std::span<const uint8_t> ReadBytes(size_t n);
    bool ReadBool() { return ReadByte() != 0; }
    uint16_t ReadUInt16();
    int32_t ReadInt32() { return int32_t(ReadUInt32()); }
    uint32_t ReadUInt32();
    int64_t ReadInt64() { return int64_t(ReadUInt64()); }
    uint64_t ReadUInt64();
    float ReadFloat();
    double ReadDouble();

    // A 32-bit read refuses the 5- to 8-byte forms of larger values.
    uint32_t ReadPackedUInt32();
    uint64_t ReadPackedUInt64();
    int32_t ReadPackedInt32() {
        uint32_t u = ReadPackedUInt32();
        return int32_t((u >> 1) ^ (~(u & 1) + 1));
    }
    int64_t ReadPackedInt64() {
        uint64_t u = ReadPackedUInt64();
        return int64_t((u >> 1) ^ (~(u & 1) + 1));
    }
    // A count of elements that each take at least minBytesEach bytes: -1
    // (absent) stays -1; a count that the remaining bytes cannot hold, or any
    // other negative value, fails the reader. Returns the count.
    int32_t ReadPackedCount(size_t minBytesEach = 1);

    // nullopt for "no text" (and on failure).
    std::optional<std::string> ReadString();

    Vector2 ReadVector2() {
        float x = ReadFloat();
        float y = ReadFloat();
        return {x, y};
    }
    Vector3 ReadVector3() {
        float x = ReadFloat();
        float y = ReadFloat();
        float z = ReadFloat();
        return {x, y, z};
    }
    Quaternion ReadQuaternion() {
        float x = ReadFloat(), y = ReadFloat(), z = ReadFloat(), w = ReadFloat();
        return {x, y, z, w};
    }
    Color ReadColor() {
        float r = ReadFloat(), g = ReadFloat(), b = ReadFloat(), a = ReadFloat();
        return {r, g, b, a};
    }
    Vector3Int ReadVector3Int() {
        int x = ReadPackedInt32(), y = ReadPackedInt32(), z = ReadPackedInt32();
        return {x, y, z};
    }

    // The networked object with this net id in the reader's world, or null.
    NetworkIdentity* FindObject(uint32_t netId) const;

private:
    bool Need(size_t n) {
        if (failed_ || remaining() < n) {
            Fail();
            return false;
        }
        return true;
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    bool failed_ = false;
    World* world_ = nullptr;
};

}  // namespace engine
