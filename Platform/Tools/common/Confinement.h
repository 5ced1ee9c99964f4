#pragma once
#include <cstdint>
#include <filesystem>
#include <stdexcept>

namespace platform::tools {

// What the kernel could not do to confine the expansion of an archive no digest has checked.
struct NotConfined : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Confines this process, before it reads a byte of `archive`, to what expanding it into `staging`, a
// folder that exists, needs, so that a flaw in the code reading it reaches nothing else: no new
// privileges; a Landlock rule set under which it reads `archive` and creates, writes, reads and
// removes only beneath `staging`, runs nothing, and (where the kernel's Landlock knows them) binds
// and connects no TCP port and reaches no abstract socket nor signals any process outside it; a
// seccomp filter under which it opens no socket of any kind, nor an io_uring; and limits on the size
// of a file (`fileBytes`, the expansion's limit), on open files and on its address space. What the
// expansion reads outside `staging` (the time zone, the UTF-8 locale, the digest's code) is loaded
// first. Confines the calling thread and those it starts afterwards only: call it before starting
// any. Throws NotConfined, before any limit is set, where the kernel has no Landlock or refuses the
// rule set: at least the file system must be confined; the rest is done as far as the kernel knows.
void confine(const std::filesystem::path& archive, const std::filesystem::path& staging,
             std::uint64_t fileBytes);

}  // namespace platform::tools
