#pragma once
#include <filesystem>

namespace support {

// Writes into `folder` a "ditto" and an "hdiutil" that run the ones in `helpers` with every write
// to a file failing with `error` (an errno: ENOSPC, EDQUOT, EIO, ...), as the system fails it on a
// full disk, over a quota or on a failing device, in the tools and the programs they start (7-Zip);
// answers `folder`, an Unpacker's tools folder.
std::filesystem::path failingTools(const std::filesystem::path& folder, const std::filesystem::path& helpers,
                                   int error);

}  // namespace support
