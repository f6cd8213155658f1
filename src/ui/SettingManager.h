#pragma once
// The settings that need more than a write to the key-value store: the aim
// style, the frame rate and the render resolution. The setting rows call
// these when a value changes, the splash at start-up.

namespace game {

class SettingManager {
public:
    static void SetAimStyle(int index);
    static void SetAimStyle_Mobile(bool isAutoAim);
    static bool GetFrameRate_Moblie();
    // Stored first, then applied: 60 frames per second when true, else 30.
    static void SetFrameRate_Moblie(bool value);
    static bool GetResolution_Moblie();
    static void SetResolution_Mobile(bool value);
    // The start-up order: vertical sync, the native size recorded before any
    // change, the reduced resolution when asked for, the frame rate.
    static void ApplyAtStartup();
};

}  // namespace game

namespace Halbrook {

// The native screen size and the reduced render resolution. The size is
// recorded once, before any change, so switching back and forth is lossless.
class MobileResolution {
public:
    static inline int nativeWidth = 0;
    static inline int nativeHeight = 0;

    static void Init();
    // The render resolution becomes ratio x the native size, full screen.
    static void SetResolution(bool isHighResolution);
    // 1, except reduced with a known size: half the native lines, never fewer than 720.
    static float GetResolutionRatio(bool isHighResolution);
};

}  // namespace Halbrook
