/*
 * Tells from facts the caller passes in whether a test host is running; a refusal outranks both
 * signs.
 */
#include "KestrinKit/Storage/TestHost.h"

namespace kestrin::TestHost {

bool detect(const std::map<std::string, std::string>& environment, bool hostLoaded, bool allowed) {
    if (!allowed) return false;
    return hostLoaded || environment.contains("XCTestConfigurationFilePath");
}

}  // namespace kestrin::TestHost
