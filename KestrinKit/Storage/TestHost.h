#pragma once
#include <map>
#include <string>

namespace kestrin::TestHost {

// Whether this process runs inside a test host; this build never does.
constexpr bool isActive() {
    return false;
}

// Whether the permission checks must ask the system nothing (no prompt, no probe); this build never
// does.
constexpr bool noSystemPrompts() {
    return false;
}

// True when allowed and either the host is loaded or "XCTestConfigurationFilePath" is set (even empty).
bool detect(const std::map<std::string, std::string>& environment, bool hostLoaded, bool allowed);

}  // namespace kestrin::TestHost
