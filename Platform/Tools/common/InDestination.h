#pragma once
#include <filesystem>
#include <functional>

#include "Platform/Crypto/WrittenDigests.h"
#include "Platform/Tools/common/ZipReader.h"

namespace platform::tools {

// Runs `expansion` of `archive`, open, into the canonical `destination`, made when missing, which is
// the working folder meanwhile, names flagged as UTF-8 read as such; then checks the tree whole. A
// failure removes whatever the run added to `destination`.
WrittenDigests inDestination(
    const std::filesystem::path& archive, const std::filesystem::path& destination,
    const std::function<WrittenDigests(ArchiveFile& file, const std::filesystem::path& root)>& expansion);

}  // namespace platform::tools
