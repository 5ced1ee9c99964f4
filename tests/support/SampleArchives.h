#pragma once
#include <filesystem>

namespace support {

// Zips `item` (an app bundle, usually) under its own name at the top of the archive, with every
// file, folder, link and mode inside it.
void zipItem(const std::filesystem::path& item, const std::filesystem::path& zip);

}  // namespace support
