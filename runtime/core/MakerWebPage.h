#pragma once

// The maker's web page, opened by the splash and the exit notice.
inline constexpr char kMakerWebPage[] = "https://zidoruvi.example/";
