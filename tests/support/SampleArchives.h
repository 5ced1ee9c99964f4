#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace support {

// makeApp with a CFBundleVersion of `build`.
void makeAppOfBuild(const std::filesystem::path& app, const std::string& identifier, const std::string& build,
                    std::map<std::string, std::string> files = {});

// Zips `item` (an app bundle, usually) under its own name at the top of the archive, with every
// file, folder, link and mode inside it.
void zipItem(const std::filesystem::path& item, const std::filesystem::path& zip);

}  // namespace support
