#pragma once
// The runtime platform a build runs on, for what differs by platform (icons
// of the host's platform in the lobby, for one).

namespace engine {

enum class RuntimePlatform { Linux, Windows, MacOS };

constexpr RuntimePlatform CurrentPlatform() {
#if defined(_WIN32)
    return RuntimePlatform::Windows;
#elif defined(__APPLE__)
    return RuntimePlatform::MacOS;
#else
    return RuntimePlatform::Linux;
#endif
}

}  // namespace engine
