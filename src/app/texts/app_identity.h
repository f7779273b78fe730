// SPDX-License-Identifier: GPL-3.0-or-later
// The application's title, version text, description and base name.
#pragma once

inline constexpr char kAppTitle[] = "Tessarine";
// The version text in the classic version-string form.
inline constexpr char kAppVersionString[] = "$VER: Tessarine " TESSARINE_VERSION " (20.12.2026)";
inline constexpr char kAppDescription[] = "HTML Gallery creator";
// The name the state store is kept under.
inline constexpr char kAppBaseName[] = "Tessarine";
