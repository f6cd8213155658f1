#pragma once
// A switch held by named reasons: true while at least one key is held. Each
// source (a window, a fade, a buff) holds and releases its own key, so
// sources never undo one another.

#include <string>
#include <string_view>
#include <vector>

namespace game {

class MultiBool {
public:
    // Holding a key already held changes nothing.
    void SetTrue(std::string_view key);
    // Releasing a key that is not held changes nothing.
    void SetFalse(std::string_view key);
    void Clear() { list.clear(); }

    bool Value() const { return !list.empty(); }
    explicit operator bool() const { return Value(); }

    // The held keys, in the order they were first held.
    std::vector<std::string> list;
};

}  // namespace game
