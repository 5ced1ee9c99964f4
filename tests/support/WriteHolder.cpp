#include "tests/support/WriteHolder.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support {

WriteHolder::WriteHolder(const std::filesystem::path& file, Way way) {
    if (way == Way::descriptor) {
        descriptor_ = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        holds_ = descriptor_ >= 0;
        return;
    }
    int ready[2];
    int release[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    if (::pipe2(release, O_CLOEXEC) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    child_ = ::fork();
    if (child_ == 0) {
        // Only calls safe after a fork in a process with threads.
        ::close(ready[0]);
        ::close(release[1]);
        char said = 'n';
        const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        struct stat status {};
        // A store beyond the end of the file would end the child (SIGBUS): an empty file is not mapped.
        const bool full = fd >= 0 && ::fstat(fd, &status) == 0 && status.st_size > 0;
        void* mapped = full ? ::mmap(nullptr, 1, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
        if (fd >= 0) ::close(fd);
        if (mapped != MAP_FAILED) {
            auto* first = static_cast<volatile char*>(mapped);
            *first = *first;
            said = 'y';
        }
        (void)!::write(ready[1], &said, 1);
        char ignored;
        // Ends once the holder goes: its end of the pipe closed, the read answers nothing.
        (void)!::read(release[0], &ignored, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char said = 'n';
    if (child_ > 0 && ::read(ready[0], &said, 1) == 1) holds_ = said == 'y';
    ::close(ready[0]);
}

WriteHolder::~WriteHolder() {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (release_ >= 0) ::close(release_);
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
}

}  // namespace support
