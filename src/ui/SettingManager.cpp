/*
 * Keeps the aim, frame rate and resolution choices in the preference store and passes the last two
 * on to the screen. ApplyAtStartup reads the stored values back and is handed to the splash as a
 * function pointer during static initialisation. The reduced size is computed from static native
 * dimensions, so MobileResolution::Init has to run before SetResolution.
 */
#include "ui/SettingManager.h"

#include <algorithm>
#include <string>

#include "engine/render/RenderSystem.h"
#include "frame/GlobalConstant.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/services/SplashScene.h"

namespace game {
namespace {

std::string Key(std::string_view k) { return std::string(k); }

// The comma expression makes the call and then yields true, which lets a static initialiser carry
// it.
const bool registered = (SplashScene::SetSettingsApplier(&SettingManager::ApplyAtStartup), true);

}  // namespace

void SettingManager::SetAimStyle(int index) { HalbrookPlayerPrefs::SetInt(Key(GlobalConstant::ASSIST_AIM_STYLE), index); }

void SettingManager::SetAimStyle_Mobile(bool isAutoAim) {
    HalbrookPlayerPrefs::SetBool(Key(GlobalConstant::IS_AUTO_AIM_MOBILE), isAutoAim);
}

bool SettingManager::GetFrameRate_Moblie() {
    return HalbrookPlayerPrefs::GetBool(Key(GlobalConstant::IS_HIGH_FRAME_RATE),
                                        GlobalConstant::Setting_IsHighFrameRate_Default);
}

void SettingManager::SetFrameRate_Moblie(bool value) {
    HalbrookPlayerPrefs::SetBool(Key(GlobalConstant::IS_HIGH_FRAME_RATE), value);
    engine::Screen::SetTargetFrameRate(value ? 60 : 30);
}

bool SettingManager::GetResolution_Moblie() {
    return HalbrookPlayerPrefs::GetBool(Key(GlobalConstant::IS_HIGH_RESOLUTION),
                                        GlobalConstant::Setting_IsHighResolution_Default);
}

void SettingManager::SetResolution_Mobile(bool value) {
    HalbrookPlayerPrefs::SetBool(Key(GlobalConstant::IS_HIGH_RESOLUTION), value);
    Halbrook::MobileResolution::SetResolution(value);
}

void SettingManager::ApplyAtStartup() {
    const bool vsync =
        HalbrookPlayerPrefs::GetBool(Key(GlobalConstant::IS_V_SYNC), GlobalConstant::Setting_IsVSync_Default);
    engine::Screen::SetVSyncCount(vsync ? 1 : 0);
    Halbrook::MobileResolution::Init();
    // High resolution needs no call here, since the screen still has the size Init just read.
    if (!GetResolution_Moblie()) Halbrook::MobileResolution::SetResolution(false);
    engine::Screen::SetTargetFrameRate(GetFrameRate_Moblie() ? 60 : 30);
}

}  // namespace game

namespace Halbrook {

void MobileResolution::Init() {
    // Reads the current size, so a call after a reduction would record the reduced size as native.
    nativeWidth = engine::Screen::width();
    nativeHeight = engine::Screen::height();
}

void MobileResolution::SetResolution(bool isHighResolution) {
    const float r = GetResolutionRatio(isHighResolution);
    engine::Screen::SetResolution(int(r * float(nativeWidth)), int(r * float(nativeHeight)), true);
}

float MobileResolution::GetResolutionRatio(bool isHighResolution) {
    if (nativeWidth == 0) return 1;
    if (nativeHeight != 0 && !isHighResolution) {
        const float h = float(nativeHeight);
        // With 2160 lines the result is 1080 / 2160 = 0.5. With 1080 lines the half, 540, is
        // raised to 720, giving about 0.67.
        return std::max(h * 0.5f, 720.0f) / h;
    }
    return 1;
}

}  // namespace Halbrook
