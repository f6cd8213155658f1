/*
 * Reads JSON nodes without throwing on a missing member or an unexpected kind, giving a neutral
 * value instead. JsonToDouble does the number conversion that the float, int and bool reads build
 * on, except for stored integers, which JsonToInt clamps directly.
 */
#include "frame/data/Json.h"

#include <cmath>
#include <limits>

namespace game {

const Json& JsonNothing() {
    static const Json nothing;
    return nothing;
}

const Json& JsonMember(const Json& node, std::string_view key) {
    // A member of nothing is nothing again, so lookups can be chained through absent levels.
    if (!node.is_object()) return JsonNothing();
    auto it = node.find(key);
    return it == node.end() ? JsonNothing() : *it;
}

double JsonToDouble(const Json& node) {
    if (node.is_number()) return node.get<double>();
    if (node.is_boolean()) return node.get<bool>() ? 1.0 : 0.0;
    return 0.0;
}

int32_t JsonToInt(const Json& node) {
    if (node.is_number_integer()) {
        // Stored integers only appear in documents built in memory; widen as the file would.
        if (node.is_number_unsigned()) {
            uint64_t u = node.get<uint64_t>();
            // Compared while still unsigned: 3000000000 gives 2147483647 rather than wrapping to a
            // negative number.
            return u > uint64_t(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                    : int32_t(u);
        }
        int64_t i = node.get<int64_t>();
        if (i > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
        if (i < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
        return int32_t(i);
    }
    double d = JsonToDouble(node);
    // NaN fails both limit comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(d)) return 0;
    d = std::trunc(d);
    // Clamped before the cast, as converting an out-of-range double is undefined: -2.7 gives -2,
    // 1e10 gives 2147483647.
    if (d >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (d <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(d);
}

float JsonToFloat(const Json& node) { return static_cast<float>(JsonToDouble(node)); }

bool JsonToBool(const Json& node) {
    if (node.is_boolean()) return node.get<bool>();
    // Not truncated first, so 0.5 is true although JsonToInt gives 0.
    if (node.is_number()) return JsonToDouble(node) != 0.0;
    return false;
}

std::string JsonToString(const Json& node) { return node.is_string() ? node.get<std::string>() : std::string(); }

}  // namespace game
