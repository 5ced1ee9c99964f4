/*
 * Turns an archive's last error into an exception, with a fallback when there is no text.
 */
#include "Platform/Tools/common/ArchiveHandle.h"

#include <stdexcept>

namespace platform::tools {

void failWith(archive* a, const std::string& context) {
    const char* text = archive_error_string(a);
    throw std::runtime_error(context + ": " + (text ? text : "unknown error"));
}

}  // namespace platform::tools
