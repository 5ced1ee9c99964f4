#pragma once
#include <filesystem>

namespace support {

// Wraps a raw image (a Rock Ridge ISO) as a UDIF disk image: zlib-compressed chunks, the block
// map in an XML property list and the 512-byte trailer, enough for 7-Zip to read it as a .dmg.
void writeUdif(const std::filesystem::path& rawImage, const std::filesystem::path& dmg);

// A Rock Ridge ISO of `folder` (links and modes kept) wrapped with writeUdif.
void makeDiskImage(const std::filesystem::path& folder, const std::filesystem::path& dmg);

}  // namespace support
