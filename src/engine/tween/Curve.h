#pragma once
// A value over time given by keys: thrown weapons' speeds over their flight,
// and each numeric channel of an animator clip. Between two keys the value
// runs straight (Linear) or along a smooth curve through the keys (Smooth:
// flat at the first and last key, through the slope of the neighbours at the
// others). Before the first key and after the last the end values hold.
//
// In data: { "interpolation": "Smooth", "keys": [[0, 12], [0.4, 3], [1, -8]] }
// with keys [time, value] in time order; "interpolation" is optional (Linear).

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Curve {
public:
    enum class Interpolation { Linear, Smooth };
    struct Key {
        float time = 0;
        float value = 0;
    };

    Curve() = default;
    // Keys out of time order are put in order.
    explicit Curve(std::vector<Key> keys, Interpolation interpolation = Interpolation::Linear);

    // Nothing, with the reason in `error`, for anything but the form above.
    static std::optional<Curve> Parse(const nlohmann::json& j, std::string& error);

    // 0 for a curve without keys.
    float Evaluate(float time) const;
    // The time of the last key (0 without keys).
    float lastKeyTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    bool empty() const { return keys_.empty(); }
    const std::vector<Key>& keys() const { return keys_; }
    Interpolation interpolation() const { return interpolation_; }

private:
    float Slope(size_t i) const;

    std::vector<Key> keys_;
    Interpolation interpolation_ = Interpolation::Linear;
};

}  // namespace engine
