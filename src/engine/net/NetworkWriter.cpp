/*
 * Appends values byte by byte with shifts, so the layout does not depend on the machine's byte
 * order. Floating-point values pass as raw bits through the integer writers, and an oversized text
 * sets failed_ without appending anything.
 */
#include "engine/net/NetworkWriter.h"

#include <bit>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

void NetworkWriter::WriteUInt16(uint16_t v) {
    WriteByte(uint8_t(v));
    WriteByte(uint8_t(v >> 8));
}

void NetworkWriter::WriteUInt32(uint32_t v) {
    for (int i = 0; i < 4; ++i) WriteByte(uint8_t(v >> (8 * i)));
}

void NetworkWriter::WriteUInt64(uint64_t v) {
    for (int i = 0; i < 8; ++i) WriteByte(uint8_t(v >> (8 * i)));
}

void NetworkWriter::WriteFloat(float v) { WriteUInt32(std::bit_cast<uint32_t>(v)); }

void NetworkWriter::WriteDouble(double v) { WriteUInt64(std::bit_cast<uint64_t>(v)); }

void NetworkWriter::WritePackedUInt64(uint64_t u) {
    if (u <= 240) {
        WriteByte(uint8_t(u));
    } else if (u <= 2287) {
        // The first byte is 241 to 248 here. For 1000, 760 is left after taking off 240, which is
        // 2 * 256 + 248, so the bytes are 243 and 248.
        WriteByte(uint8_t(241 + (u - 240) / 256));
        WriteByte(uint8_t((u - 240) % 256));
    } else if (u <= 67823) {
        WriteByte(249);
        WriteByte(uint8_t((u - 2288) / 256));
        WriteByte(uint8_t((u - 2288) % 256));
    } else {
        // 250..255: u in 3..8 bytes, low byte first.
        int n = 3;
        while (n < 8 && (u >> (8 * n)) != 0) ++n;
        WriteByte(uint8_t(250 + (n - 3)));
        for (int i = 0; i < n; ++i) WriteByte(uint8_t(u >> (8 * i)));
    }
}

void NetworkWriter::WriteString(std::string_view s) {
    if (s.size() > kMaxTextBytes) {
        Log::Error("Network: a text of {} bytes is longer than {} bytes and can't be sent", s.size(), kMaxTextBytes);
        failed_ = true;
        return;
    }
    // An empty text gets prefix 1, distinct from 0 for no text; the longest gives 32768, which
    // still fits 16 bits.
    WriteUInt16(uint16_t(s.size() + 1));
    WriteBytes({reinterpret_cast<const uint8_t*>(s.data()), s.size()});
}

void NetworkWriter::WriteString(const std::optional<std::string>& s) {
    if (s) WriteString(std::string_view(*s));
    else WriteNullString();
}

}  // namespace engine
