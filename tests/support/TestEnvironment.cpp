// Built into every test program: runs before main, so SDL starts headless
// (offscreen video, dummy sound) unless the caller's environment says otherwise.

#include <cstdlib>

namespace {

struct HeadlessDrivers {
    HeadlessDrivers() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("HALBROOK_TEST", "1", 0);
    }
} headlessDrivers;

}  // namespace
