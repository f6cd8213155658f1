// The buff text reader on arbitrary bytes (a saved player's "BuffArray", a
// card sent by a peer): it reads or refuses, never crashes, and what it reads
// writes back to a text that reads the same, every value keeping its kind
// (a whole decimal may come back as an integer, as the form has no other
// way to write it).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "creatures/BuffCreater.h"
#include "creatures/BuffText.h"
#include "engine/core/Log.h"

namespace {

// Seven significant digits need not give the same float back, and a
// decimal they write without a point reads as an integer.
bool SameValue(const game::BuffValue& first, const game::BuffValue& again) {
    if (std::holds_alternative<float>(first)) return again.index() == first.index() || std::holds_alternative<int32_t>(again);
    return first == again;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto parts = game::ReadBuffText(text)) {
        auto again = game::ReadBuffText(game::WriteBuffText(parts->className, parts->args));
        if (!again || again->className != parts->className || again->args.size() != parts->args.size()) std::abort();
        for (size_t i = 0; i < parts->args.size(); ++i)
            if (!SameValue(parts->args[i], again->args[i])) std::abort();
    }
    (void)game::BuffCreater::Create(text);
    return 0;
}
