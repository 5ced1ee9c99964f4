#include "Platform/Files/Rename.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

namespace platform {
namespace {

RenameResult fromError(int error) {
    switch (error) {
        case EEXIST:
            return RenameResult::taken();
        case EXDEV:
            return RenameResult::otherVolume();
        default:
            return RenameResult::failed(error);
    }
}

// link() fails with EEXIST instead of replacing, so the new name is ours once it succeeds.
RenameResult moveFileByLink(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) != 0) return fromError(errno);
    if (::unlink(from.c_str()) != 0) {
        const int error = errno;
        ::unlink(to.c_str());
        return RenameResult::failed(error);
    }
    return RenameResult::moved();
}

// mkdir() reserves the name (it fails with EEXIST when anything is there); rename() then
// replaces only that empty folder of ours. Something put into the reservation meanwhile makes
// the rename fail with ENOTEMPTY, so it is kept too.
RenameResult moveFolderIntoReservation(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::mkdir(to.c_str(), 0700) != 0) return fromError(errno);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const int error = errno;
        ::rmdir(to.c_str());  // removes only an empty folder: our reservation
        return error == ENOTEMPTY ? RenameResult::taken() : fromError(error);
    }
    return RenameResult::moved();
}

}  // namespace

RenameResult renameExclusively(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return RenameResult::moved();
    }
    const int error = errno;
    if (error != EINVAL && error != ENOSYS) return fromError(error);

    struct stat source {};
    if (::lstat(from.c_str(), &source) != 0) return RenameResult::failed(errno);
    return S_ISDIR(source.st_mode) ? moveFolderIntoReservation(from, to) : moveFileByLink(from, to);
}

void exchangePaths(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) {
        throw std::system_error(errno, std::generic_category(),
                                "exchange " + a.string() + " and " + b.string());
    }
}

}  // namespace platform
