#pragma once
// The sealed-bundle format shared by sealing and checking; internal to the code-signing layer.
#include <cstddef>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "Platform/Crypto/Sha256.h"

namespace platform::seal {

inline constexpr const char* folder = "Contents/_CodeSignature";

inline std::filesystem::path codeResources(const std::filesystem::path& bundle) {
    return bundle / folder / "CodeResources";
}
inline std::filesystem::path codeSignature(const std::filesystem::path& bundle) {
    return bundle / folder / "CodeSignature";
}
inline std::filesystem::path notarization(const std::filesystem::path& bundle) {
    return bundle / folder / "Notarization";
}

// Keys of CodeResources and of each entry in its `files`.
inline constexpr const char* identifierKey = "identifier";
inline constexpr const char* entitlementsKey = "entitlements";
inline constexpr const char* filesKey = "files";
inline constexpr const char* digestKey = "sha256";
inline constexpr const char* symlinkKey = "symlink";

using Digest = Sha256::Value;

// One item of a bundle's tree, by its path relative to the bundle ("Contents/Info.plist").
struct Entry {
    enum Kind { file, symlink, other } kind;
    std::string target;  // for a symbolic link
};

// Every item of the bundle except folders and the seal folder itself; symbolic links are
// listed, never followed. Throws std::system_error when the tree cannot be read.
std::map<std::string, Entry> listEntries(const std::filesystem::path& bundle);

// What the seal folder holds besides its three regular files (CodeResources, CodeSignature,
// Notarization), by path relative to the bundle: nothing the seal lists may hide there.
std::vector<std::string> strayItems(const std::filesystem::path& bundle);

// The digests of the bundle's files at `keys` (relative paths), in their order, read on several
// threads at once, each opened as readRegularFile opens it: a link in a file's place is refused
// rather than followed, and a FIFO or device put there after the listing fails without being
// opened, so that it never holds the check up. Throws the std::system_error of the first key, in
// order, whose file cannot be read.
std::vector<Digest> sha256Files(const std::filesystem::path& bundle, const std::vector<std::string>& keys);

// A seal file, read as readRegularFile reads it, a link in its place refused: the seals of copies
// in the user's Downloads are read too. Throws std::system_error, also when the file is longer
// than `maxBytes`.
std::string readFile(const std::filesystem::path& file,
                     std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Whether `target`, read from the folder of `link` (both relative to the bundle), stays inside.
bool staysInside(const std::string& link, const std::string& target);

}  // namespace platform::seal
