// Stand-in for the system's hdiutil, for the two forms the installer uses:
//   hdiutil attach -nobrowse -readonly -noautoopen -noverify [-limit BYTES] -mountrandom FOLDER
//                  -plist IMAGE
//   hdiutil detach MOUNTPOINT -force -quiet
// Linux cannot mount a .dmg without privileges, so "attaching" expands the image with 7-Zip into
// a fresh folder inside FOLDER and checks the expanded tree like a zip's; the reply is the same
// property list. Only a UDIF disk image holding an ISO 9660 or HFS volume is read, never another
// format 7-Zip knows. -limit (our own option) refuses an image whose files declare more bytes in
// all, before anything is expanded. Detaching removes only a folder that attach made (it leaves a
// marker beside it), and never crosses into another filesystem while doing so. A write the system
// refused while attaching (a full temporary folder) ends with its own status, as ditto's do
// (ExitStatus), so that it is not taken for a bad image.
#include <ftw.h>
#include <stdlib.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Platform/Bundle/PropertyList.h"
#include "Platform/Files/RemoveTree.h"
#include "Platform/Process/Process.h"
#include "Platform/Tools/common/ByteCount.h"
#include "Platform/Tools/common/ExitStatus.h"
#include "Platform/Tools/common/TreeCheck.h"
#include "Platform/Tools/common/WriteFailure.h"

namespace fs = std::filesystem;

namespace {

const std::string markerSuffix = ".attached";

fs::path markerFor(const fs::path& mountPoint) {
    return mountPoint.string() + markerSuffix;
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    return std::remove(path) == 0 || errno == ENOENT ? 0 : -1;
}

// Depth first, not following links and not leaving the folder's filesystem: a filesystem
// mounted inside keeps its folder, so the removal stops there instead of emptying it.
bool removeTree(const fs::path& folder) {
    return ::nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT) == 0;
}

// 7-Zip's types for a UDIF image around each volume format: naming them keeps 7-Zip from reading
// a zip, a tar or a zip inside a UDIF image as if it were a disk image.
constexpr const char* imageTypes[] = {"-tiso.dmg", "-thfs.dmg"};

struct Listing {
    const char* type;
    std::uint64_t bytes;  // the sizes the image declares for its files, saturating
};

// The type 7-Zip reads the image as and the bytes its files declare.
Listing listImage(const fs::path& image) {
    for (const char* type : imageTypes) {
        const auto result = platform::Process("7zz", {"l", "-slt", type, "--", image.string()}).run();
        if (!result.succeeded()) continue;
        std::istringstream lines(result.output);
        std::uint64_t total = 0;
        bool items = false;
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("----------")) items = true;
            if (!items || !line.starts_with("Size = ")) continue;
            const auto size = platform::tools::byteCount(std::string_view(line).substr(7)).value_or(0);
            total = size > std::numeric_limits<std::uint64_t>::max() - total
                        ? std::numeric_limits<std::uint64_t>::max()
                        : total + size;
        }
        return {type, total};
    }
    throw std::runtime_error("cannot read " + image.filename().string() + ": not a disk image");
}

// The errno that 7-Zip names on its standard error ("errno=28 : No space left on device") when a
// call of the system failed; none when it names none.
std::optional<int> namedErrno(std::string_view output) {
    constexpr std::string_view label = "errno=";
    const auto at = output.find(label);
    if (at == std::string_view::npos) return std::nullopt;
    const auto digits = output.substr(at + label.size());
    int error = 0;
    const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), error);
    if (problem != std::errc{} || end == digits.data()) return std::nullopt;
    return error;
}

void expandImage(const fs::path& image, const char* type, const fs::path& volume) {
    const platform::Process sevenZip(
        "7zz", {"x", "-y", "-snld", "-bso0", "-bsp0", type, "-o" + volume.string(), "--", image.string()});
    const auto result = sevenZip.run();
    if (result.succeeded()) return;
    const auto message = "cannot expand " + image.filename().string() + " (7zz " +
                         std::to_string(result.exitCode.value_or(-1)) + "): " + result.errorOutput;
    if (const auto error = namedErrno(result.errorOutput);
        error && platform::tools::WriteFailure::isRefusal(*error))
        throw platform::tools::WriteFailure(*error, std::generic_category(), message);
    throw std::runtime_error(message);
}

int attach(const std::vector<std::string_view>& args) {
    const std::set<std::string_view> accepted = {"-nobrowse", "-readonly", "-noautoopen", "-noverify",
                                                 "-plist"};
    std::optional<fs::path> folder;
    std::optional<fs::path> image;
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-mountrandom" && i + 1 < args.size()) {
            folder = fs::path(args[++i]);
        } else if (args[i] == "-limit" && i + 1 < args.size()) {
            const auto bytes = platform::tools::byteCount(args[++i]);
            if (!bytes) throw std::invalid_argument("bad limit " + std::string(args[i]));
            limit = *bytes;
        } else if (accepted.contains(args[i])) {
            continue;
        } else if (!args[i].starts_with("-") && !image) {
            image = fs::path(args[i]);
        } else {
            throw std::invalid_argument("unknown option " + std::string(args[i]));
        }
    }
    if (!folder || !image) throw std::invalid_argument("attach needs -mountrandom FOLDER and an image");
    if (!fs::is_regular_file(*image)) throw std::runtime_error("no image at " + image->string());
    const auto listing = listImage(fs::absolute(*image));
    if (listing.bytes > limit)
        throw std::runtime_error(image->filename().string() + " declares " + std::to_string(listing.bytes) +
                                 " bytes, more than its limit of " + std::to_string(limit));

    std::string pattern = (fs::canonical(*folder) / "volume-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        platform::tools::WriteFailure::raise(errno, "cannot make a mount point in " + folder->string());
    const fs::path mountPoint = pattern;
    try {
        expandImage(fs::absolute(*image), listing.type, mountPoint);
        platform::tools::secureTree(mountPoint);
        std::FILE* marker = std::fopen(markerFor(mountPoint).c_str(), "wx");
        if (!marker) platform::tools::WriteFailure::raise(errno, "cannot mark " + pattern);
        std::fclose(marker);
    } catch (...) {
        std::error_code ignored;
        platform::removeTree(mountPoint);
        fs::remove(markerFor(mountPoint), ignored);
        throw;
    }

    using PL = platform::PropertyList;
    const PL entity{PL::Dictionary{{"content-hint", PL{std::string("Apple_ISO")}},
                                   {"mount-point", PL{mountPoint.string()}},
                                   {"volume-kind", PL{std::string("cd9660")}}}};
    const PL reply{PL::Dictionary{{"system-entities", PL{PL::Array{entity}}}}};
    std::cout << reply.toXml();
    return 0;
}

int detach(const std::vector<std::string_view>& args) {
    std::optional<fs::path> mountPoint;
    for (const auto arg : args) {
        if (arg == "-force" || arg == "-quiet") continue;
        if (arg.starts_with("-") || mountPoint)
            throw std::invalid_argument("unknown option " + std::string(arg));
        mountPoint = fs::path(arg);
    }
    if (!mountPoint) throw std::invalid_argument("detach needs a mount point");
    const auto marker = markerFor(fs::absolute(*mountPoint).lexically_normal());
    if (!fs::is_regular_file(fs::symlink_status(marker)))
        throw std::runtime_error(mountPoint->string() + " is not an attached image");
    if (!removeTree(*mountPoint))
        throw std::system_error(errno, std::generic_category(), "cannot remove " + mountPoint->string());
    fs::remove(marker);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    try {
        if (!args.empty() && args[0] == "attach") return attach({args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "detach") return detach({args.begin() + 1, args.end()});
        std::fputs("usage: hdiutil attach ... -mountrandom FOLDER -plist IMAGE | hdiutil detach MOUNTPOINT\n",
                   stderr);
        return platform::tools::ExitStatus::usage;
    } catch (const platform::tools::WriteFailure& e) {
        std::fprintf(stderr, "hdiutil: %s\n", e.what());
        return e.exitStatus();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hdiutil: %s\n", e.what());
        return platform::tools::ExitStatus::failed;
    }
}
