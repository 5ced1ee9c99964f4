/*
 * Replaces an installed bundle by exchanging it with a prepared one. The caller makes a staging
 * folder beside the bundle and fills it; the swap then flushes it to disk, exchanges the two
 * paths, reads the new bundle back and removes the staging folder. If the bundle does not read
 * back with the expected version, a second exchange restores the old one. Folders left by an
 * interrupted run are recognised by their names alone.
 */
#include "Platform/Sparkle/SUInstaller.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Files/FileDescriptor.h"
#include "Platform/Files/RemoveTree.h"
#include "Platform/Files/Rename.h"

namespace platform::SUInstaller {
namespace {

// For Notes.app this gives ".Notes.app.sparkle-". Creation and clean-up both use it, so a change
// here orphans folders made under the old name.
std::string stagingPrefix(const std::filesystem::path& bundle) {
    return "." + bundle.filename().string() + ".sparkle-";
}

// Flushes a folder's entries, or with `wholeVolume` everything on its file system, so that what
// the exchange publishes is on disk before it, and the exchange itself after.
// Only the first flush can fail the swap: once the exchange is done, a failed flush must not
// report the swap as failed.
int sync(const std::filesystem::path& folder, bool wholeVolume) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return errno;
    const int result = wholeVolume ? ::syncfs(fd.get()) : ::fsync(fd.get());
    return result == 0 ? 0 : errno;
}

}  // namespace

std::filesystem::path makeStaging(const std::filesystem::path& bundle) {
    // mkdtemp writes the final name over the six X in this buffer, so the string afterwards holds
    // the real path.
    std::string pattern = (bundle.parent_path() / (stagingPrefix(bundle) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
    return pattern;
}

void flush(const std::filesystem::path& staging) {
    if (const int error = sync(staging, true))
        throw std::system_error(error, std::generic_category(), staging.string());
}

void exchange(const std::filesystem::path& replacement, const std::filesystem::path& installed,
              const std::string& expectedVersion, const std::function<void(Step)>& crashPoint) {
    exchangePaths(replacement, installed);
    sync(installed.parent_path(), false);
    if (crashPoint) crashPoint(Step::exchanged);

    const auto placed = Bundle::open(installed);
    // A bundle that opens but has another version, or none, counts as failed too.
    if (!placed || placed->infoString("CFBundleVersion") != expectedVersion) {
        // After the first exchange the replacement path holds the old bundle, so the same call
        // puts it back.
        exchangePaths(replacement, installed);
        sync(installed.parent_path(), false);
        throw std::system_error(EIO, std::generic_category(), "the replaced bundle does not read back");
    }
}

void swap(const std::filesystem::path& replacement, const std::filesystem::path& installed,
          const std::filesystem::path& staging, const std::string& expectedVersion,
          const std::function<void(Step)>& crashPoint) {
    const auto step = [&](Step reached) {
        if (crashPoint) crashPoint(reached);
    };
    // Must come before the exchange: otherwise a power failure could leave the new name on disk
    // with its contents missing.
    flush(staging);
    step(Step::staged);
    exchange(replacement, installed, expectedVersion, crashPoint);
    step(Step::verified);
    // Reached only after verification. If an earlier step throws, the staging folder stays for the
    // caller or a later clean-up.
    removeTree(staging);
}

bool canReplace(const std::filesystem::path& bundle) {
    const auto writable = [](const std::filesystem::path& path) {
        // AT_EACCESS tests the effective user, whose rights the later file operations use, rather
        // than the real one.
        return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
    };
    // Exchanging names changes the parent folder, and moving a folder to another parent also needs
    // write access to the folder itself.
    return writable(bundle.parent_path()) && writable(bundle);
}

// A folder in use looks just like a leftover, so no other update of this bundle may be running
// when this is called.
void cleanLeftovers(const std::filesystem::path& bundle) {
    const auto prefix = stagingPrefix(bundle);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(bundle.parent_path(), error)) {
        const auto name = entry.path().filename().string();
        // Exactly six characters must follow the prefix, as mkdtemp leaves them; the lock file's
        // ending "lock" has four and is passed over.
        if (!name.starts_with(prefix) || name.size() != prefix.size() + 6) continue;
        std::error_code ignored;
        // is_directory follows symbolic links, so links are ruled out first and their targets are
        // left alone.
        if (entry.is_symlink(ignored) || !entry.is_directory(ignored)) continue;
        removeTree(entry.path());
    }
}

}  // namespace platform::SUInstaller
