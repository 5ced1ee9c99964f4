#pragma once

// The sample apps' bundle identifiers that several of the model's test files use, defined once so
// that the files compile together in one batch.
namespace porvalis::test::ids {

inline constexpr const char* alpha = "com.quellmark.kestrin.alpha";
inline constexpr const char* beta = "com.quellmark.kestrin.beta";
inline constexpr const char* gamma = "com.quellmark.kestrin.gamma";
inline constexpr const char* lumen = "com.quellmark.kestrin.lumen";
inline constexpr const char* tally = "com.quellmark.kestrin.tally";

}  // namespace porvalis::test::ids
