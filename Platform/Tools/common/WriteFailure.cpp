/*
 * Sorts the errno of a failed write into refusals by the system, thrown as WriteFailure, and other
 * errors, thrown as plainer exceptions; both raise overloads ask isRefusal, so a code added there
 * changes what either throws.
 */
#include "Platform/Tools/common/WriteFailure.h"

#include <cerrno>

#include "Platform/Files/Volume.h"
#include "Platform/Tools/common/ArchiveHandle.h"
#include "Platform/Tools/common/ExitStatus.h"

namespace platform::tools {

bool WriteFailure::isRefusal(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EIO:
        case EFBIG:
        case EROFS:
        case EACCES:
        case EPERM:
            return true;
        default:
            return false;
    }
}

void WriteFailure::raise(archive* writer, const std::string& context) {
    const int error = archive_errno(writer);
    // failWith throws, so the lines below see refusals alone.
    if (!isRefusal(error)) failWith(writer, context);
    const char* text = archive_error_string(writer);
    // libarchive may have no text for the error, and a null must not reach the string.
    throw WriteFailure(error, std::generic_category(), context + ": " + (text ? text : "write failed"));
}

void WriteFailure::raise(int error, const std::string& context) {
    if (isRefusal(error)) throw WriteFailure(error, std::generic_category(), context);
    throw std::system_error(error, std::generic_category(), context);
}

int WriteFailure::exitStatus() const {
    return Volume::isOutOfSpace(code()) ? ExitStatus::noSpace : ExitStatus::writeFailed;
}

}  // namespace platform::tools
