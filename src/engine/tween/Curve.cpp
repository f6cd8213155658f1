/*
 * Builds a list of keys in time order, from code or from JSON, and reads values between them. The
 * constructor sorts and Parse refuses unordered keys, so Evaluate can find its segment by binary
 * search.
 */
#include "engine/tween/Curve.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

Curve::Curve(std::vector<Key> keys, Interpolation interpolation)
    : keys_(std::move(keys)), interpolation_(interpolation) {
    // Stable, so keys of equal time keep their given order, which decides the value after a jump.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

std::optional<Curve> Curve::Parse(const nlohmann::json& j, std::string& error) {
    if (!j.is_object() || !j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) {
        error = "a curve is {\"keys\": [[time, value], ...]} with at least one key";
        return std::nullopt;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "keys" && it.key() != "interpolation") {
            error = "a curve has no '" + it.key() + "'";
            return std::nullopt;
        }
    Interpolation interp = Interpolation::Linear;
    if (j.contains("interpolation")) {
        const auto& i = j["interpolation"];
        // A value that is not a string equals neither name and ends in the error below.
        if (i == "Smooth")
            interp = Interpolation::Smooth;
        else if (i != "Linear") {
            error = "a curve's interpolation is \"Linear\" or \"Smooth\"";
            return std::nullopt;
        }
    }
    std::vector<Key> keys;
    for (const auto& k : j["keys"]) {
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
            error = "a curve key is [time, value]";
            return std::nullopt;
        }
        Key key{k[0].get<float>(), k[1].get<float>()};
        // Equal times pass and make a jump: with [1, 1] then [1, 5], time 1 gives 5.
        if (!keys.empty() && key.time < keys.back().time) {
            error = "curve keys must be in time order";
            return std::nullopt;
        }
        keys.push_back(key);
    }
    return Curve(std::move(keys), interp);
}

float Curve::Slope(size_t i) const {
    if (i == 0 || i + 1 >= keys_.size()) return 0;
    // For keys [0, 12], [0.4, 3], [1, -8] the middle slope is (-8 - 12) / 1 = -20.
    float span = keys_[i + 1].time - keys_[i - 1].time;
    return span > 0 ? (keys_[i + 1].value - keys_[i - 1].value) / span : 0.0f;
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The returns above leave a time strictly inside the keys, so a key exists on both sides.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    size_t b = size_t(hi - keys_.begin()), a = b - 1;
    const Key& ka = keys_[a];
    const Key& kb = keys_[b];
    float span = kb.time - ka.time;
    if (span <= 0) return kb.value;
    float s = (time - ka.time) / span;
    if (interpolation_ == Interpolation::Linear) return ka.value + (kb.value - ka.value) * s;
    // Cubic Hermite between the two keys with their tangents.
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Slopes are per unit of time, so the span scales them to the segment. With the keys above,
    // time 0.2 gives 8.5 (Linear: 7.5).
    return h00 * ka.value + h10 * span * Slope(a) + h01 * kb.value + h11 * span * Slope(b);
}

}  // namespace engine
