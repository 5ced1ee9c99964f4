#pragma once
#include <sys/types.h>

#include <filesystem>
#include <variant>

namespace platform {

// Whether any process, of any user, holds a file open for writing or mapped writable: the one
// question that tells whether a file may still change without its change time moving (a store
// through a shared writable mapping moves it only at the first write to a clean page). The kernel
// answers it through a read lease (fcntl F_SETLEASE F_RDLCK on a descriptor opened for reading),
// which it grants only while no descriptor open for writing and no writable shared mapping of the
// file exists; the lease is given back at once, as the descriptor closes.
struct WriteHolders {
    // No process holds the file open for writing.
    struct None {
        friend bool operator==(const None&, const None&) = default;
    };
    // A process holds it open for writing or mapped writable (EAGAIN).
    struct Held {
        friend bool operator==(const Held&, const Held&) = default;
    };
    // The kernel cannot tell: the lease is refused for a file this user does not own (EACCES,
    // without CAP_LEASE), on a file system without leases (EINVAL: FUSE, NFS, leases switched off in
    // /proc/sys/fs/leases-enable), the file cannot be opened, or it is no longer the regular file it
    // was listed as (ESTALE).
    struct Untold {
        int error;
        friend bool operator==(const Untold&, const Untold&) = default;
    };
    std::variant<None, Held, Untold> value;

    static WriteHolders none() { return {None{}}; }
    static WriteHolders held() { return {Held{}}; }
    static WriteHolders untold(int error) { return {Untold{error}}; }
    bool isNone() const { return std::holds_alternative<None>(value); }
    bool isHeld() const { return std::holds_alternative<Held>(value); }
    // Of several files: held when one is, else untold when one is, else none.
    WriteHolders with(const WriteHolders& other) const;
    friend bool operator==(const WriteHolders&, const WriteHolders&) = default;

    // Of the entry `name` of the open folder `folder` (AT_FDCWD: of a path), a link not followed, as
    // the regular file `device` and `inode` it was listed as. Opening it never waits: not for a lease
    // another process holds, nor for a device or a pipe put in its place. Never throws.
    static WriteHolders of(int folder, const char* name, dev_t device, ino_t inode);
    // Of the regular file at `file`, a link there not followed.
    static WriteHolders of(const std::filesystem::path& file);
};

}  // namespace platform
