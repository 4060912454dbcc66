// The program's name and version, as the banner of every run shows them.
#pragma once

inline constexpr const char* kBanner = "PAGEPAK v0.21";
