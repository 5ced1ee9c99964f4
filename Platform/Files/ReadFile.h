#pragma once
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>

#include "Platform/Files/FileDescriptor.h"

namespace platform {

// The whole content of `file`. A folder fails (EISDIR) rather than reading as empty, a file of
// more than `limit` bytes with EFBIG. Throws std::system_error naming the file; ENOENT when it
// does not exist.
std::string readFile(const std::filesystem::path& file,
                     std::size_t limit = std::numeric_limits<std::size_t>::max());

// Whether a read follows a symbolic link in the file's own place, or fails with ELOOP.
enum class LastLink { follow, refuse };

// As readFile, for files that someone else may have put in place (an app's Info.plist or seal in
// the user's Downloads): only a regular file is read, and nothing else is even opened. Opening a
// FIFO waits for a writer, for good when none comes; opening a device acts (/dev/ptmx makes a
// pseudo-terminal, a serial port resets its board). Anything but a regular file fails at once: a
// folder with EISDIR, a FIFO, device or socket with EINVAL; a file another process holds under a
// lease, with EWOULDBLOCK.
std::string readRegularFile(const std::filesystem::path& file,
                            std::size_t limit = std::numeric_limits<std::size_t>::max(),
                            LastLink link = LastLink::follow);

// The file readRegularFile reads, opened for reading, for those who read it piece by piece (the
// hashing of a seal's files); fails as readRegularFile does.
FileDescriptor openRegularFile(const std::filesystem::path& file, LastLink link = LastLink::follow);

}  // namespace platform
