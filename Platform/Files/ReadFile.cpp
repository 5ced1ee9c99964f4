#include "Platform/Files/ReadFile.h"

#include <fcntl.h>

#include "Platform/Files/FileDescriptor.h"

namespace platform {

std::string readFile(const std::filesystem::path& file) {
    return FileDescriptor::open(file, O_RDONLY).readAll();
}

}  // namespace platform
