/*
 * Holds the application's names, version and user agent as compile-time constants; the version is
 * also written out inside userAgent, so change both together.
 */
#pragma once

// Application identity, fixed at build time.
namespace appinfo {
inline constexpr const char* productName = "Ostrivane";
inline constexpr const char* version = "0.1.46";
inline constexpr const char* bundleIdentifier = "com.ostrivane.desktop";
inline constexpr const char* description = "Ostrivane Desktop - A 4chan client";
inline constexpr const char* packageName = "ostrivane-desktop";
inline constexpr const char* userAgent = "Mozilla/5.0 (X11; Linux x86_64) Ostrivane/0.1.46";
} // namespace appinfo
