#pragma once

// The certificate extensions that mark the platform's Developer ID chain: one on the intermediate
// certification authority, one on the application's leaf certificate. Both are critical and
// unknown to OpenSSL, so the chain check must accept exactly these two.
namespace platform::DeveloperID {

inline constexpr const char* intermediateMarker = "1.2.840.113635.100.6.2.6";
inline constexpr const char* leafMarker = "1.2.840.113635.100.6.1.13";

}  // namespace platform::DeveloperID
