// The binary JSON reader on arbitrary bytes (save files, Base64 payloads from
// a peer): it must refuse or read, never crash or run away with memory, and
// what it reads must write back to a form that reads the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frame/data/BinaryJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto doc = game::BinaryJson::Decode(bytes)) {
        std::string once = game::BinaryJson::Encode(*doc);
        auto again = game::BinaryJson::Decode(once);
        if (!again || game::BinaryJson::Encode(*again) != once) std::abort();
    }
    // The same bytes taken as the Base64 text of a payload.
    (void)game::BinaryJson::FromBase64(bytes);
    return 0;
}
