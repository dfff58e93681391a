#pragma once

// The designer's version text: splash, about box, caption, status bar, registry, version check.
inline constexpr char kProgramVersion[] = "V2.3.0.a";
