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

// A parent for a TempDir that no other user can change, as every user may write to the temporary
// folder: the running test program's folder, else the user's home folder when the build tree lies
// where others can change it.
std::filesystem::path ownFolder();

}  // namespace support
