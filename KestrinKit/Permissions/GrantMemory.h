#pragma once
#include <string_view>

#include "Platform/Defaults/Defaults.h"

// Remembers across runs that a permission was once seen granted, so that its later loss is
// reported once. One flag per permission, "grant.<id>.seen", in the caller's defaults domain.
namespace kestrin::GrantMemory {

// Sets the flag when granted; never clears it.
void record(std::string_view id, bool granted, platform::Defaults& defaults, std::string_view domain);
// True exactly once when a permission seen granted before is now off; the flag is then removed
// until the permission is seen granted again.
bool takeLost(std::string_view id, bool granted, platform::Defaults& defaults, std::string_view domain);

}  // namespace kestrin::GrantMemory
