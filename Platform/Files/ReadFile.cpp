#include "Platform/Files/ReadFile.h"

#include <fcntl.h>

#include "Platform/Files/FileDescriptor.h"

namespace platform {

std::string readFile(const std::filesystem::path& file, std::size_t limit) {
    return FileDescriptor::open(file, O_RDONLY).readAll(limit);
}

}  // namespace platform
