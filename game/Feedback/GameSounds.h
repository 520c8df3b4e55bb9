#pragma once

// The clip names of the game's sounds (made by tools/sounds at build time), as the sound manager's
// templates hold them.
namespace GameSounds {
inline constexpr const char* BladeSwish = "blade_swish";
inline constexpr const char* EnemyCut = "enemy_cut";
inline constexpr const char* Coin = "coin";
inline constexpr const char* FuryStart = "fury_start";
inline constexpr const char* QteTap = "qte_tap";
inline constexpr const char* BossSlice = "boss_slice";
inline constexpr const char* WinJingle = "win_jingle";
inline constexpr const char* ButtonClick = "button_click";
inline constexpr const char* QteOpen = "qte_open";
inline constexpr const char* LevelStart = "level_start";
inline constexpr const char* Footstep = "footstep";
} // namespace GameSounds
