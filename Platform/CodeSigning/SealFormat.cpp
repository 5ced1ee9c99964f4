/*
 * Provides the file-level work that sealing and checking share: walking the tree, hashing files,
 * reading seal files and judging link targets. Both sides name items by the same bundle-relative
 * keys, so a listing made at sealing can be compared with one made at checking. The keys also
 * serve as input for hashing, which joins them to the bundle path again.
 */
#include "Platform/CodeSigning/SealFormat.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>

#include "Platform/Executors/Cores.h"
#include "Platform/Executors/RunOnThreads.h"
#include "Platform/Files/ReadFile.h"

namespace platform::seal {
// The map sorts by key, so the result does not depend on the order in which the directory is read.
std::map<std::string, Entry> listEntries(const std::filesystem::path& bundle) {
    namespace fs = std::filesystem;
    std::map<std::string, Entry> entries;
    const fs::path sealFolder = bundle / folder;
    // Entries are named below the bundle's own path as the iterator spells it.
    const auto prefix = (bundle / "").native().size();
    // The entry's type as the directory listing gave it: no stat per item, links not followed.
    for (fs::recursive_directory_iterator it(bundle), end; it != end; ++it) {
        // For the bundle "/a/My.app" the prefix "/a/My.app/" is 10 characters long, which leaves
        // "Contents/Info.plist".
        auto relative = it->path().native().substr(prefix);
        // Must come before the folder test: is_directory follows links, so a link to a folder
        // would pass for a folder and go unlisted.
        if (it->is_symlink()) {
            entries.emplace(std::move(relative),
                            Entry{Entry::symlink, fs::read_symlink(it->path()).string()});
        } else if (it->is_directory()) {
            if (it->path() == sealFolder) it.disable_recursion_pending();
        } else {
            entries.emplace(std::move(relative),
                            Entry{it->is_regular_file() ? Entry::file : Entry::other, {}});
        }
    }
    return entries;
}

std::vector<std::string> strayItems(const std::filesystem::path& bundle) {
    namespace fs = std::filesystem;
    std::vector<std::string> stray;
    const fs::path sealFolder = bundle / folder;
    std::error_code error;
    for (fs::directory_iterator it(sealFolder, error), end; !error && it != end; it.increment(error)) {
        const auto name = it->path().filename().string();
        const bool known = name == "CodeResources" || name == "CodeSignature" || name == "Notarization";
        // A known name is not enough: symlink_status does not follow links, so a link or folder
        // called CodeResources counts as stray.
        if (!known || it->symlink_status().type() != fs::file_type::regular)
            stray.push_back(std::string(folder) + "/" + name);
    }
    // A missing seal folder simply has no strays; any other error, at opening or midway, is
    // thrown.
    if (error && error != std::errc::no_such_file_or_directory)
        throw std::system_error(error, sealFolder.string());
    return stray;
}

std::vector<Digest> sha256Files(const std::filesystem::path& bundle, const std::vector<std::string>& keys) {
    std::vector<Digest> digests(keys.size());
    std::vector<std::exception_ptr> errors(keys.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The shared counter hands each index to one thread, so the threads write to separate
        // elements and need no lock.
        for (std::size_t i = next++; i < keys.size(); i = next++) {
            try {
                digests[i] = Sha256::ofFile(openRegularFile(bundle / keys[i], LastLink::refuse)).value;
            } catch (const std::system_error&) {
                // Kept by index, so that the error rethrown is the first in key order, not the
                // first to occur.
                errors[i] = std::current_exception();
            }
        }
    };
    // An app's files are many and mostly small: several readers keep the disk and the cores busy
    // where one would wait for each file in turn.
    runOnThreads(
        static_cast<int>(std::min<std::size_t>({static_cast<std::size_t>(usableCores()), 8, keys.size()})),
        work);
    for (const auto& error : errors)
        if (error) std::rethrow_exception(error);
    return digests;
}

std::string readFile(const std::filesystem::path& file, std::size_t maxBytes) {
    return readRegularFile(file, maxBytes, LastLink::refuse);
}

// Works on the path text alone, so the target need not exist. From "Contents/a/link", "../b"
// resolves to "Contents/b" and stays inside, while "../../../x" resolves to "../x" and does not.
bool staysInside(const std::string& link, const std::string& target) {
    const std::filesystem::path targetPath(target);
    if (target.empty() || targetPath.is_absolute()) return false;
    const auto resolved = (std::filesystem::path(link).parent_path() / targetPath).lexically_normal();
    return !resolved.empty() && *resolved.begin() != ".." && !resolved.is_absolute();
}

}  // namespace platform::seal
