#include "Platform/Tools/common/WriteFailure.h"

#include <cerrno>

#include "Platform/Files/Volume.h"
#include "Platform/Tools/common/ArchiveHandle.h"
#include "Platform/Tools/common/ExitStatus.h"

namespace platform::tools {

namespace {

bool isRefusedWrite(int error) {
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

}  // namespace

void WriteFailure::raise(archive* writer, const std::string& context) {
    const int error = archive_errno(writer);
    if (!isRefusedWrite(error)) failWith(writer, context);
    const char* text = archive_error_string(writer);
    throw WriteFailure(error, std::generic_category(), context + ": " + (text ? text : "write failed"));
}

int WriteFailure::exitStatus() const {
    return Volume::isOutOfSpace(code()) ? ExitStatus::noSpace : ExitStatus::writeFailed;
}

}  // namespace platform::tools
