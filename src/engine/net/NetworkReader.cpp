/*
 * Decodes little-endian numbers, variable-length integers and prefixed text from a byte span.
 * Reads check their size through Need, whose failure is sticky, so the compound reads here can
 * read several parts and test failed_ afterwards.
 */
#include "engine/net/NetworkReader.h"

#include <bit>



namespace engine {

uint8_t NetworkReader::ReadByte() {
    if (!Need(1)) return 0;
    return bytes_[pos_++];
}

std::span<const uint8_t> NetworkReader::ReadBytes(size_t n) {
    if (!Need(n)) return {};
    auto out = bytes_.subspan(pos_, n);
    pos_ += n;
    return out;
}

uint16_t NetworkReader::ReadUInt16() {
    if (!Need(2)) return 0;
    uint16_t v = uint16_t(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

uint32_t NetworkReader::ReadUInt32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
}

uint64_t NetworkReader::ReadUInt64() {
    if (!Need(8)) return 0;
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(bytes_[pos_ + i]) << (8 * i);
    pos_ += 8;
    return v;
}

float NetworkReader::ReadFloat() { return std::bit_cast<float>(ReadUInt32()); }

double NetworkReader::ReadDouble() { return std::bit_cast<double>(ReadUInt64()); }

// The first byte selects the form: up to 240 it is the value itself, 241 to 248 take one more
// byte, 249 takes two, and 250 to 255 take 3 to 8 little-endian bytes. For example, 242 then 10
// gives 240 + 256 * 1 + 10 = 506.
uint64_t NetworkReader::ReadPackedUInt64() {
    uint8_t b0 = ReadByte();
    if (failed_) return 0;
    if (b0 <= 240) return b0;
    if (b0 <= 248) {
        uint8_t b1 = ReadByte();
        return failed_ ? 0 : 240 + 256 * uint64_t(b0 - 241) + b1;
    }
    if (b0 == 249) {
        uint8_t b1 = ReadByte();
        uint8_t b2 = ReadByte();
        return failed_ ? 0 : 2288 + 256 * uint64_t(b1) + b2;
    }
    int n = 3 + (b0 - 250);
    if (!Need(size_t(n))) return 0;
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t(bytes_[pos_ + i]) << (8 * i);
    pos_ += size_t(n);
    return v;
}

uint32_t NetworkReader::ReadPackedUInt32() {
    // Peeks without consuming: 251 leads the 4-byte form, so a higher first byte could carry a
    // value that the cast below would cut short.
    if (!failed_ && remaining() > 0 && bytes_[pos_] > 251) {
        Fail();
        return 0;
    }
    return uint32_t(ReadPackedUInt64());
}

int32_t NetworkReader::ReadPackedCount(size_t minBytesEach) {
    int32_t n = ReadPackedInt32();
    if (failed_) return 0;
    if (n == -1) return -1;
    // The product is taken in 64 bits so a large count cannot wrap. Five elements of 4 bytes with
    // 19 bytes left fail, as 20 > 19.
    if (n < 0 || uint64_t(n) * minBytesEach > remaining()) {
        Fail();
        return 0;
    }
    return n;
}

std::optional<std::string> NetworkReader::ReadString() {
    uint16_t prefix = ReadUInt16();
    // The prefix is the length plus one: 0 means no text, 1 an empty text, and 6 five bytes.
    if (failed_ || prefix == 0) return std::nullopt;
    if (prefix > kMaxTextPrefix) {
        Fail();
        return std::nullopt;
    }
    auto b = ReadBytes(size_t(prefix - 1));
    if (failed_) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

}  // namespace engine
