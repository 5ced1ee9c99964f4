#pragma once
#include <filesystem>
#include <string>

namespace support {

// Executables for sample apps: shell scripts that stay running until they are signalled.
inline constexpr const char* quitsOnTerminate =
    "#!/bin/sh\ntrap 'exit 0' TERM\nwhile :; do sleep 0.05; done\n";
inline constexpr const char* ignoresTerminate = "#!/bin/sh\ntrap '' TERM\nwhile :; do sleep 0.05; done\n";

// Writes `app` (Name.app) with an Info.plist naming the identifier, the version and build when
// they are not empty, and the executable "Sample" holding `script`.
void writeSampleApp(const std::filesystem::path& app, const std::string& identifier,
                    const std::string& version = "1.0", const std::string& build = "1",
                    const std::string& script = quitsOnTerminate);

}  // namespace support
