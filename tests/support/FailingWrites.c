/* Preloaded (LD_PRELOAD) into a helper tool by tests: every write(2) to a regular file fails with
 * the errno that PORVALIS_FAILING_WRITES holds, as a full disk (ENOSPC), a reached quota (EDQUOT) or
 * a failing device (EIO) makes it fail, with no file system to fill. Writes to pipes and terminals
 * pass, so the tool's messages still arrive. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

ssize_t write(int fd, const void* buffer, size_t count) {
    typedef ssize_t (*Write)(int, const void*, size_t);
    static Write next;
    if (!next) next = (Write)dlsym(RTLD_NEXT, "write");
    const char* error = getenv("PORVALIS_FAILING_WRITES");
    struct stat info;
    if (error && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        errno = atoi(error);
        return -1;
    }
    return next(fd, buffer, count);
}
