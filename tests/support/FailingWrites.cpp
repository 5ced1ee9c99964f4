#include "tests/support/FailingWrites.h"

#include <string>

#include "tests/support/Files.h"

namespace support {

std::filesystem::path failingTools(const std::filesystem::path& folder, const std::filesystem::path& helpers,
                                   int error) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    // AddressSanitizer's runtime wants to come first among the preloaded libraries; here it
    // follows the failing writes, which call on to its write.
    for (const char* tool : {"ditto", "hdiutil"}) {
        write(folder / tool,
              "#!/bin/sh\nexport LD_PRELOAD='" PORVALIS_FAILING_WRITES_LIBRARY "' PORVALIS_FAILING_WRITES=" +
                  std::to_string(error) +
                  " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"\nexec '" +
                  (helpers / tool).string() + "' \"$@\"\n");
        fs::permissions(folder / tool, fs::perms::owner_all);
    }
    return folder;
}

}  // namespace support
