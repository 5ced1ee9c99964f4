/*
 * Produces a result out of sight and then renames it to a free name. write makes a scratch folder,
 * lets the body fill a path inside it and moves the result with a rename that refuses to replace;
 * that rename, not the existence test before it, decides whether a name is free. If the scratch
 * folder turns out to be on another volume, the result is first copied beside the destination, so
 * the last step is still a rename.
 */
#include "KestrinKit/Files/SafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <system_error>

#include "Platform/Files/FileDescriptor.h"
#include "Platform/Files/Rename.h"
#include "Platform/Files/Volume.h"
#include "Platform/Files/XdgFolders.h"
#include "Platform/Text/Uuid.h"

namespace kestrin::SafeWrite {
namespace {

namespace fs = std::filesystem;

constexpr int maxAttempts = 50;

bool isPresent(const fs::path& path) {
    // lstat does not follow a final link, so a dangling symbolic link counts as present.
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

void removeQuietly(const fs::path& path) {
    // A failed cleanup is dropped so that it does not hide the error that led to it.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

// A copy under a hidden name in the destination folder, complete and flushed before it is renamed
// into view, for a scratch folder on another volume.
std::optional<fs::path> copyBeside(const fs::path& source, const fs::path& folder) {
    const auto hidden = folder / ("." + platform::uuidString());
    std::error_code error;
    fs::copy(source, hidden, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error) {
        removeQuietly(hidden);
        return std::nullopt;
    }
    // symlink_status looks at the copy itself, so a copied symbolic link is not opened and its
    // target is left alone.
    if (fs::is_regular_file(fs::symlink_status(hidden, error))) {
        const platform::FileDescriptor fd(::open(hidden.c_str(), O_RDONLY | O_CLOEXEC));
        const bool flushed = fd.valid() && ::fsync(fd.get()) == 0;
        if (!flushed) {
            removeQuietly(hidden);
            return std::nullopt;
        }
    }
    return hidden;
}

}  // namespace

fs::path makeScratchFolder(const fs::path& near) {
    const auto volume = platform::Volume::ofNearestFolder(fs::absolute(near));
    fs::path chosen = platform::temporaryFolder() / platform::uuidString();
    for (const auto& base : {platform::xdgCacheHome() / "Kestrin" / "Scratch", platform::temporaryFolder()}) {
        // The first test keeps two volumes that could not be determined from counting as the same
        // one.
        if (volume && platform::Volume::ofNearestFolder(base) == volume) {
            chosen = base / platform::uuidString();
            break;
        }
    }
    fs::create_directories(chosen);
    return chosen;
}

fs::path write(const fs::path& folder, const Naming& naming, const Body& body) {
    fs::path scratch;
    try {
        scratch = makeScratchFolder(folder);
    } catch (const std::system_error&) {
        throw SafeWriteError::cantSave();
    }
    // Only the extension of this proposal is used, so every name may pass as free. A proposal of
    // "report.pdf" makes the body write "out.pdf".
    const auto proposal = naming([](const fs::path&) { return false; });
    const auto temporary = scratch / ("out" + proposal.extension().string());
    try {
        body(temporary);
    } catch (...) {
        removeQuietly(scratch);
        throw;
    }
    // A body that returns without having written anything counts as a failure.
    if (!isPresent(temporary)) {
        removeQuietly(scratch);
        throw SafeWriteError::cantSave();
    }
    std::error_code error;
    // Made only after the body has succeeded, so a failing body leaves no new destination folder
    // behind.
    fs::create_directories(folder, error);
    if (error) {
        removeQuietly(scratch);
        throw SafeWriteError::cantSave();
    }

    fs::path source = temporary;
    std::optional<fs::path> hidden;
    const auto giveUp = [&] {
        removeQuietly(scratch);
        if (hidden) removeQuietly(*hidden);
        return SafeWriteError::cantSave();
    };
    // The count rises only when a name was taken. The switch to the hidden copy can happen once,
    // because of the `!hidden` test, so it needs no attempt of its own.
    for (int attempt = 1; attempt <= maxAttempts;) {
        const auto destination = naming(isPresent);
        const auto result = platform::renameExclusively(source, destination);
        if (result.isMoved()) {
            // If the hidden copy was the one moved, the original is still in the scratch folder
            // and goes with it.
            removeQuietly(scratch);
            return destination;
        }
        if (result == platform::RenameResult::taken()) {
            ++attempt;
        } else if (result == platform::RenameResult::otherVolume() && !hidden) {
            hidden = copyBeside(temporary, destination.parent_path());
            if (!hidden) throw giveUp();
            source = *hidden;
        } else {
            throw giveUp();
        }
    }
    throw giveUp();
}

fs::path writeOutput(const fs::path& input, const std::optional<std::string>& suffix,
                     std::string_view extension, const std::optional<fs::path>& folder, const Body& body) {
    const std::string ext(extension);
    return write(
        folder.value_or(input.parent_path()),
        [&](const OutputNaming::Exists& exists) {
            return OutputNaming::url(input, suffix, ext, folder, exists);
        },
        body);
}

fs::path write(std::string_view stem, std::string_view extension, const fs::path& folder, const Body& body) {
    const std::string name(stem), ext(extension);
    return write(
        folder,
        [&](const OutputNaming::Exists& exists) { return OutputNaming::url(name, ext, folder, exists); },
        body);
}

}  // namespace kestrin::SafeWrite
