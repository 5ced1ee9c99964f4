#pragma once
#include <string>

// The sample apps' bundle identifiers that several of the shell's test files use, defined once so
// that the files compile together in one batch.
namespace porvalis::test::idStrings {

inline const std::string alpha = "com.quellmark.kestrin.alpha";
inline const std::string beta = "com.quellmark.kestrin.beta";

}  // namespace porvalis::test::idStrings
