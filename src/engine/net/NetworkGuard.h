#pragma once
// Runs game code (hooks, call bodies, handlers) from inside the session's
// message handling: whatever it throws is logged and the session goes on.

#include <exception>
#include <string_view>

#include "engine/core/Log.h"

namespace engine::net_detail {

template <class F>
bool Guarded(std::string_view what, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Log::Error("Network: {} failed: {}", what, e.what());
    } catch (...) {
        Log::Error("Network: {} failed", what);
    }
    return false;
}

}  // namespace engine::net_detail
