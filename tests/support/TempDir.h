#pragma once
#include <filesystem>

namespace support {

// A fresh folder under the temporary folder, or under `parent` (made when missing), removed with
// everything in it when the value dies.
class TempDir {
public:
    TempDir();
    explicit TempDir(const std::filesystem::path& parent);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace support
