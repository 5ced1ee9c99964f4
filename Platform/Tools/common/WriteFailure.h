#pragma once
#include <archive.h>

#include <string>
#include <system_error>

namespace platform::tools {

// A tool could not store what it unpacked because the system refused the write (ENOSPC, EDQUOT,
// EIO, EFBIG, EROFS, EACCES, EPERM), not because of its own guards or a clash among the archive's
// own names, which stay the archive's fault.
class WriteFailure : public std::system_error {
public:
    using std::system_error::system_error;

    // Throws WriteFailure when the last error of `writer` is such a refusal, else std::runtime_error
    // as failWith does.
    [[noreturn]] static void raise(archive* writer, const std::string& context);
    // Throws WriteFailure when `error`, an errno of a call that writes, is such a refusal, else
    // std::system_error.
    [[noreturn]] static void raise(int error, const std::string& context);
    // Whether `error`, an errno, is one of those refusals.
    static bool isRefusal(int error);

    // The tool's status for it: ExitStatus::noSpace for want of room, else ExitStatus::writeFailed.
    int exitStatus() const;
};

}  // namespace platform::tools
