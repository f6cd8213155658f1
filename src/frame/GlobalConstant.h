/*
 * Gathers compile-time strings and numbers in one struct with no state and no methods, so it needs
 * no setup and can be used from any point of the start-up. A caller hands a constant to the pool,
 * window manager, sound player or key-value store, which finds its entry by the text. The compiler
 * catches a mistyped member name, but a mistyped value still compiles and shows up only when a
 * lookup misses. The stored keys work in pairs with the defaults near the end: the key says where
 * a setting is kept, the default what counts while nothing is stored.
 */
#pragma once
// The shared string keys and setting defaults of the game. Texts are stored
// keys, pool names and window names as the saves and the content spell them:
// never change one without migrating what uses it.

#include <string_view>

namespace game {

// Static constexpr members are implicitly inline, so no .cpp file has to define them. The views
// point at string literals, which live as long as the program, so a view may be kept without
// copying its text. A std::string parameter needs an explicit conversion, as in
// std::string(GlobalConstant::KeyUIPause).
struct GlobalConstant {
    // Object-pool entries and effects attached to creatures.
    static constexpr std::string_view KeyGhostEnemy = "GhostEnemy";
    static constexpr std::string_view KeyCoinGold = "CoinGold";
    static constexpr std::string_view KeyCoinSilver = "CoinSilver";
    static constexpr std::string_view KeyCore = "Core";
    static constexpr std::string_view KeyIconQTE = "IconQTE";
    static constexpr std::string_view KeyIconChat = "IconChat";
    // Member name and text can differ in word order, so search for both when tracing a key: here
    // KeyCritFont stands for "FXFont_Crit".
    static constexpr std::string_view KeyCritFont = "FXFont_Crit";
    static constexpr std::string_view KeyFXHeal = "FX_Healing";
    static constexpr std::string_view KeyFXPoison = "FX_Poison";
    static constexpr std::string_view KeyFXBurn = "FX_Burn";
    static constexpr std::string_view KeyFXEnemyShield = "FX_EnemyShield";
    static constexpr std::string_view KeyFXEnchant = "FX_Enchant";
    // The three slow-down keys are separate entries, not one key with a variant: "FX_SpeedDown" is
    // also the beginning of the other two, so compare whole keys, not prefixes.
    static constexpr std::string_view KeyFXSpeedDown = "FX_SpeedDown";
    static constexpr std::string_view KeyFXSpeedDownCold = "FX_SpeedDown_Cold";
    static constexpr std::string_view KeyFXSpeedDownFog = "FX_SpeedDown_Fog";
    // "Frozon" is the spelling to match, in the member and in the text alike.
    static constexpr std::string_view KeyFXFrozon = "FX_Frozon";
    // The text is "FX_Vertigo", not "FX_Stun"; KeyFXStunEnemy further down is a different entry.
    static constexpr std::string_view KeyFXStun = "FX_Vertigo";
    static constexpr std::string_view KeyFXStop = "FX_Stop";
    static constexpr std::string_view KeyFXAoeAfterCrit = "FX_AoeAfterCrit";
    static constexpr std::string_view KeyFXAddDamageS = "FX_AddDamageS";
    static constexpr std::string_view KeyFXAddDamagePandaaS = "FX_AddDamagePandaaS";
    static constexpr std::string_view KeyAreaClear = "AreaClear";
    static constexpr std::string_view KeyAOEExplosion = "AOEExplosion";
    static constexpr std::string_view KeyFlamePool = "FlamePool";
    static constexpr std::string_view KeyFlamePoolPlayer = "FlamePoolPlayer";
    static constexpr std::string_view KeyPoisonCircle = "PoisonCircle";
    static constexpr std::string_view KeyTrackBullet = "TrackBullet";
    // The three explosion sizes carry no "FX_" in their text although the members are named KeyFX,
    // so a key can't be built by putting "FX_" before the rest of the member name.
    static constexpr std::string_view KeyFXBombBoomS = "BombBoom_S";
    static constexpr std::string_view KeyFXBombBoomM = "BombBoom_M";
    static constexpr std::string_view KeyFXBombBoomL = "BombBoom_L";
    // The size follows directly here ("FX_SmokeS"), while the explosions above put an underscore
    // before it ("BombBoom_S"). Code that picks a size should choose among the constants instead
    // of appending a letter.
    static constexpr std::string_view KeyFXSmokeS = "FX_SmokeS";
    static constexpr std::string_view KeyFXSmokeM = "FX_SmokeM";
    static constexpr std::string_view KeyFXSmokeL = "FX_SmokeL";
    static constexpr std::string_view KeyFXSmokeXL = "FX_SmokeXL";
    static constexpr std::string_view KeyFXSmokeHitGround = "FX_SmokeHitGround";
    static constexpr std::string_view KeyFXEnemySpawn = "FX_EnemySpawn";
    static constexpr std::string_view KeyDeathScytheSoul = "DeathScytheSoul";
    // Easily confused with KeyFxShieldHit below: "FX_HitShield" and "FX_ShieldHit" are two keys
    // with the words swapped.
    static constexpr std::string_view KeyFXHitShield = "FX_HitShield";
    static constexpr std::string_view KeyFXGetShield = "FX_GetShield";
    static constexpr std::string_view KeyFragmentEntity = "FragmentEntity";
    static constexpr std::string_view KeyFragmentStableEntity = "FragmentStableEntity";
    static constexpr std::string_view KeyPieceBlowEntity = "PieceBlowEntity";
    static constexpr std::string_view KeyFXBulletCleanerM = "FX_BulletCleanerM";
    static constexpr std::string_view KeyFXStopAround = "FX_StopAround";
    static constexpr std::string_view KeyFXStunEnemy = "FX_StunEnemy";
    static constexpr std::string_view KeyFXAttackWarningL = "FX_AttackWarningL";
    static constexpr std::string_view KeyFXAttackWarningS = "FX_AttackWarningS";
    static constexpr std::string_view KeyFXCopyPetShow = "FX_CopyPetShow";
    static constexpr std::string_view KeyFXCopyPetHide = "FX_CopyPetHide";
    static constexpr std::string_view KeyFXSoldWeapon = "FX_SoldWeapon";
    static constexpr std::string_view KeyFXCopyPeting = "FX_CopyPeting";
    static constexpr std::string_view KeyFXAttackWarningLine = "FX_AttackWarningLine";
    static constexpr std::string_view KeyFXAttackWarningLineB = "FX_AttackWarningLineB";
    static constexpr std::string_view KeyFXAlertWave = "FX_AlertWave";
    // This member and the next are spelled KeyFx with a small x, yet their texts start with "FX_"
    // like their neighbours.
    static constexpr std::string_view KeyFxChestOpen = "FX_ChestOpen";
    static constexpr std::string_view KeyFxShieldHit = "FX_ShieldHit";
    static constexpr std::string_view KeyHBboy = "HBboy";
    static constexpr std::string_view KeyPanelCantDodgeTip = "PanelCantDodgeTip";
    static constexpr std::string_view KeyRoomExitSmoke = "RoomExitSmoke";
    static constexpr std::string_view KeyBulletEnemyDot = "BulletEnemyDot";
    static constexpr std::string_view KeyShopSoldOutSign = "ShopSoldOutSign";

    // Full-screen windows of the window manager. "UIEnemyRader" is the key
    // as it stands; windows are matched to their resources only by key.
    static constexpr std::string_view KeyUIHomeMenu = "UIHomeMenu";
    static constexpr std::string_view KeyUIMultiplayMode = "UIMultiplayMode";
    static constexpr std::string_view KeyUILocalMultiplay = "UILocalMultiplay";
    static constexpr std::string_view KeyUIPlayerSelect = "UIPlayerSelect";
    // GameManager::OnApplicationPause opens this window when the application comes back from a
    // pause, provided the logic manager isn't pausing already and its IsGamePrepair holds.
    static constexpr std::string_view KeyUIPause = "UIPause";
    static constexpr std::string_view KeyUIGameOver = "UIGameOver";
    static constexpr std::string_view KeyUILANGame = "UILANGame";
    static constexpr std::string_view KeyUISetting = "UISetting";
    static constexpr std::string_view KeyUIManual = "UIManual";
    static constexpr std::string_view KeyUIAchievement = "UIAchievement";
    static constexpr std::string_view KeyUIWeaponIncrease = "UIWeaponIncrease";
    static constexpr std::string_view KeyUIColosseumSelectBuff = "UIColosseumSelectBuff";
    static constexpr std::string_view KeyUITab = "UITab";
    static constexpr std::string_view KeyUIEnemyRader = "UIEnemyRader";
    static constexpr std::string_view KeyUIIdCheck = "UIIdCheck";
    static constexpr std::string_view KeyUISettingHud = "UISettingHud";

    // World-space panels opened over usable objects.
    static constexpr std::string_view KeyPanelBubbleChat = "PanelBubbleChat";
    static constexpr std::string_view KeyPanelBubbleNote = "PanelBubbleNote";
    static constexpr std::string_view KeyPanelMessage = "PanelMessage";
    static constexpr std::string_view KeyPanelWeaponInfo = "PanelWeaponInfo";
    // "PanelPrice" begins both "PanelPriceHp" and "PanelPriceHpMax", so these three must be told
    // apart by the full text.
    static constexpr std::string_view KeyPanelPrice = "PanelPrice";
    static constexpr std::string_view KeyPanelPriceHp = "PanelPriceHp";
    static constexpr std::string_view KeyPanelPriceHpMax = "PanelPriceHpMax";
    static constexpr std::string_view KeyPanelCore = "PanelCore";
    static constexpr std::string_view KeyPanelTip = "PanelTip";
    static constexpr std::string_view KeyPanelUnlockPlayerTip = "PanelUnlockPlayerTip";
    static constexpr std::string_view KeyPanelWeaponBuffLevelUp = "PanelWeaponBuffLevelUp";

    // Global sounds of the sound-effect player.
    static constexpr std::string_view KeySoundHighlight = "Highlight";
    static constexpr std::string_view KeySoundPick = "Pick";
    static constexpr std::string_view KeySoundUseMoney = "UseMoney";
    static constexpr std::string_view KeySoundNoMoney = "NoMoney";
    static constexpr std::string_view KeySoundDropMoney = "DropMoney";
    static constexpr std::string_view KeySoundSoMuchMoney = "SoMuchMoney";
    static constexpr std::string_view KeySoundChat = "Chat";
    static constexpr std::string_view KeySoundSwitchWeapon = "SwitchWeapon";
    static constexpr std::string_view KeySoundDash = "Dash";
    // The sound texts have no prefix of their own: "HitShield" here is the sound, "FX_HitShield"
    // above the effect. Passing one where the other is expected compiles, as both are string
    // views.
    static constexpr std::string_view KeySoundHitShield = "HitShield";

    // Stored settings and progress (keys of the key-value store). The
    // readers' defaults are the Setting_..._Default values below.
    static constexpr std::string_view LANGUAGE = "GameLanguage";
    // The spaces and the mixed capitals in the three screen keys belong to the stored text. Width
    // and height have no default below; the full-screen key has one.
    static constexpr std::string_view SCREEN_WIDTH = "Screenmanager Resolution Width";
    static constexpr std::string_view SCREEN_HEIGHT = "Screenmanager Resolution Height";
    static constexpr std::string_view SCREEN_FULL = "Screenmanager Is Fullscreen mode";
    // The three volumes are paired with float defaults: 0.8 for music, 1.0 for sound effects and
    // shake.
    static constexpr std::string_view BGM_VOLUME = "BGM_VOLUME";
    static constexpr std::string_view SFX_VOLUME = "SFX_VOLUME";
    static constexpr std::string_view SHAKE_VOLUME = "SHAKE_VOLUME";
    static constexpr std::string_view IS_JOYSTICK_VIBRATE = "IS_JOYSTICK_VIBRATE";
    static constexpr std::string_view IS_POST_PROCESS = "IS_POST_PROCESS";
    static constexpr std::string_view IS_V_SYNC = "IS_V_SYNC";
    static constexpr std::string_view IS_WEATHER = "IS_WEATHER";
    static constexpr std::string_view IS_AUTO_AIM_MOBILE = "IS_AUTO_AIM_MOBILE";
    // Paired with an int default (1), unlike the IS_ settings around it, whose defaults are bools.
    static constexpr std::string_view ASSIST_AIM_STYLE = "ASSIST_AIM_STYLE";
    static constexpr std::string_view IS_HIGH_FRAME_RATE = "IS_HIGH_FRAME_RATE";
    static constexpr std::string_view IS_LEFT_JOYSTICK_FIX = "IS_LEFT_JOYSTICK_FIX";
    // The "_2" suffix is part of the stored key.
    static constexpr std::string_view IS_POST_PROCESS_MOBILE = "IS_POST_PROCESS_MOBILE_2";
    // Settings with a _MOBILE twin keep two independent values: changing IS_WEATHER leaves
    // IS_WEATHER_MOBILE as it was, and their defaults differ too.
    static constexpr std::string_view IS_HIGH_RESOLUTION = "IS_HIGH_RESOLUTION";
    static constexpr std::string_view IS_WEATHER_MOBILE = "IS_WEATHER_MOBILE";
    static constexpr std::string_view IS_JOYSTICK_HUD_MOBILE = "IS_JOYSTICK_HUD_MOBILE";
    // The text turns the member's words round: PASS_GUIDE is stored as "GUIDE_PASS". Neither this
    // key nor the core count below has a Setting_ default here.
    static constexpr std::string_view PASS_GUIDE = "GUIDE_PASS";  // the tutorial was passed
    static constexpr std::string_view FRUIT_CORE = "FRUIT_CORE";  // the permanent cores
    // IS_CHINESE, IS_PASS_ID_CHECK and LAYOUT_SCALE have no default in this struct, so whoever
    // reads them must bring a fallback.
    static constexpr std::string_view IS_CHINESE = "IS_CHINESE";
    static constexpr std::string_view IS_PASS_ID_CHECK = "IS_PASS_ID_CHECK";  // the identity form was completed
    static constexpr std::string_view LAYOUT_SCALE = "LAYOUT_SCALE";

    // Setting defaults.
    static constexpr bool Setting_IsFullScreen_Default = true;
    // A changed default reaches players who have no stored value for the setting; a value already
    // stored stays in force.
    static constexpr float Setting_BGMVolume_Default = 0.8f;
    static constexpr float Setting_SFXVolume_Default = 1.0f;
    static constexpr float Setting_ShakeVolume_Default = 1.0f;
    static constexpr bool Setting_IsJoystickVibrate_Default = true;
    static constexpr bool Setting_IsPostProcess_Default = true;
    static constexpr bool Setting_IsVSync_Default = false;
    static constexpr bool Setting_IsWeather_Default = true;
    static constexpr bool Setting_IsAutoAim_Mobile_Default = true;
    // A style number rather than a switch, so read and store it as an int.
    static constexpr int Setting_AssistAimStyle_Default = 1;
    static constexpr bool Setting_IsHighFrameRate_Default = true;
    static constexpr bool Setting_IsLeftJoystickFix_Default = false;
    // Off, while the setting without the mobile suffix is on; weather is split the same way. Pick
    // the default that belongs to the key being read, or the fallback flips.
    static constexpr bool Setting_IsPostProcessMobile_Default = false;
    static constexpr bool Setting_IsHighResolution_Default = true;
    static constexpr bool Setting_IsWeatherMobile_Default = false;
    static constexpr bool Setting_IsJoystickHudMobile_Default = false;

    // The energy one dodge costs.
    static constexpr float Setting_DodgeEnergyOnce = 1.0f;
    // Coins per permanent core when a run ends.
    static constexpr int Setting_CoinToCoreRate = 50;
};

}  // namespace game
