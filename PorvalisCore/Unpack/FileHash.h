#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace porvalis {

// SHA-256 digest and byte count of a file, read in bounded chunks so that a large download never
// sits in memory.
namespace FileHash {

struct Digest {
    std::string hex;  // 64 lower-case hexadecimal digits
    std::int64_t bytes = 0;

    friend bool operator==(const Digest&, const Digest&) = default;
};

// Throws std::system_error when the file cannot be opened or read.
Digest sha256(const std::filesystem::path& file);
std::string sha256Hex(const std::filesystem::path& file);

}  // namespace FileHash
}  // namespace porvalis
