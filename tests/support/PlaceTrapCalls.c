/* The C library's file calls, each put before the library's own (symbol interposition): a program
 * linked with this library, or one it is preloaded into, calls these first, whichever way it reaches
 * the file system (std::filesystem, Qt, Platform, stdio). Each asks the judge set by
 * porvalis_place_trap_set about the path it names, made absolute, then calls on to the next
 * definition (dlsym RTLD_NEXT): the C library's, or under AddressSanitizer the sanitizer's
 * interceptor, which sits in the program and calls on to these. A call the judge catches fails with
 * EIO without touching the path, so a folder that does not answer holds nothing.
 *
 * Preloaded (LD_PRELOAD) into a program that sets no judge, with PORVALIS_PLACE_TRAP naming folders
 * (separated by ':'), it judges by itself: a call of the program's main thread (the application's
 * window thread) on a path in one of them is caught, written to standard error and appended to the
 * file PORVALIS_PLACE_TRAP_LOG names. It then takes those variables and LD_PRELOAD out of the
 * environment, so the programs it starts (the apps it opens, its unpacking helpers) run untrapped. */
#define _GNU_SOURCE
#include "tests/support/PlaceTrapCalls.h"

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <limits.h>
#include <spawn.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

static const PorvalisPlaceJudge* volatile judge;
/* Calls the judge makes, or that run while it judges, are not judged again. */
static __thread int judging;

void porvalis_place_trap_set(const PorvalisPlaceJudge* newJudge) {
    __atomic_store_n(&judge, newJudge, __ATOMIC_RELEASE);
}

static void* next(const char* name) {
    return dlsym(RTLD_NEXT, name);
}
#define NEXT(type, name) \
    static type real;    \
    if (!real) real = (type)next(name)

/* The folder `fd` names, as the kernel keeps it; empty when it names none. */
static void fdPath(int fd, char* out, size_t size) {
    typedef ssize_t (*Readlink)(const char*, char*, size_t);
    NEXT(Readlink, "readlink");
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = real(link, out, size - 1);
    out[length > 0 ? length : 0] = '\0';
}

/* `path` relative to `dirfd` as an absolute path, without reading it; a null or empty path is the
 * file `dirfd` itself. */
static void absolute(int dirfd, const char* path, char* out, size_t size) {
    if (path && path[0] == '/') {
        snprintf(out, size, "%s", path);
        return;
    }
    char base[PATH_MAX];
    if (dirfd == AT_FDCWD) {
        if (!getcwd(base, sizeof base)) base[0] = '\0';
    } else {
        fdPath(dirfd, base, sizeof base);
    }
    if (path && path[0])
        snprintf(out, size, "%s/%s", base, path);
    else
        snprintf(out, size, "%s", base);
}

/* The process the library was loaded into: a child it forks (to start an app) is not judged, though
 * its one thread's id is its process's, as a main thread's is. */
static pid_t preloadProcess;

static int onMainThread(void) {
    return syscall(SYS_gettid) == preloadProcess && getpid() == preloadProcess;
}

/* PORVALIS_PLACE_TRAP and PORVALIS_PLACE_TRAP_LOG as the program started. */
static char* preloadFolders;
static char* preloadLog;

/* Whether `place` is one of the folders of PORVALIS_PLACE_TRAP or lies below one. */
static int inPreloadFolders(const char* place) {
    const char* folders = preloadFolders;
    if (!folders) return 0;
    for (const char* start = folders; *start;) {
        const char* end = strchr(start, ':');
        const size_t length = end ? (size_t)(end - start) : strlen(start);
        if (length > 0 && strncmp(place, start, length) == 0 &&
            (place[length] == '\0' || place[length] == '/'))
            return 1;
        if (!end) break;
        start = end + 1;
    }
    return 0;
}

static int preloadCaught(const char* call, const char* place) {
    if (!inPreloadFolders(place)) return 0;
    char line[PATH_MAX + 128];
    const int length =
        snprintf(line, sizeof line, "The window's thread (%d) called %s on %s\n", getpid(), call, place);
    typedef ssize_t (*Write)(int, const void*, size_t);
    NEXT(Write, "write");
    real(2, line, (size_t)length);
    const char* log = preloadLog;
    if (log) {
        typedef int (*Open)(const char*, int, ...);
        static Open open;
        if (!open) open = (Open)next("open");
        const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            real(fd, line, (size_t)length);
            close(fd);
        }
    }
    return 1;
}

static const PorvalisPlaceJudge preloadJudge = {onMainThread, preloadCaught};

__attribute__((constructor)) static void judgeAlone(void) {
    const char* folders = getenv("PORVALIS_PLACE_TRAP");
    if (!folders) return;
    preloadProcess = getpid();
    preloadFolders = strdup(folders);
    const char* log = getenv("PORVALIS_PLACE_TRAP_LOG");
    if (log) preloadLog = strdup(log);
    unsetenv("PORVALIS_PLACE_TRAP");
    unsetenv("PORVALIS_PLACE_TRAP_LOG");
    unsetenv("LD_PRELOAD");
    if (!judge) porvalis_place_trap_set(&preloadJudge);
}

/* The judge's verdict on a call of the window's thread. Apart, so that the path's room is taken on
 * that thread alone: the other threads, and the child a death test starts on a stack of a few pages
 * to exec the test program again, only ask onWindowThread. */
static __attribute__((noinline)) int judged(const PorvalisPlaceJudge* current, const char* call, int dirfd,
                                            const char* path) {
    char place[PATH_MAX + 1];
    absolute(dirfd, path, place, sizeof place);
    return current->caught(call, place);
}

/* Whether the call `call` on `path` (relative to `dirfd`) is caught; errno is kept when not. */
static int caught(const char* call, int dirfd, const char* path) {
    const PorvalisPlaceJudge* current = __atomic_load_n(&judge, __ATOMIC_ACQUIRE);
    if (!current || judging) return 0;
    const int saved = errno;
    ++judging;
    const int verdict = current->onWindowThread() ? judged(current, call, dirfd, path) : 0;
    --judging;
    errno = saved;
    if (verdict) errno = EIO;
    return verdict;
}

static mode_t modeOf(int flags, va_list* arguments) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(*arguments, int) : 0;
}

#define OPEN(name)                                     \
    int name(const char* path, int flags, ...) {       \
        va_list arguments;                             \
        va_start(arguments, flags);                    \
        const mode_t mode = modeOf(flags, &arguments); \
        va_end(arguments);                             \
        if (caught(#name, AT_FDCWD, path)) return -1;  \
        typedef int (*Call)(const char*, int, ...);    \
        NEXT(Call, #name);                             \
        return real(path, flags, mode);                \
    }
OPEN(open)
OPEN(open64)

#define OPENAT(name)                                        \
    int name(int dirfd, const char* path, int flags, ...) { \
        va_list arguments;                                  \
        va_start(arguments, flags);                         \
        const mode_t mode = modeOf(flags, &arguments);      \
        va_end(arguments);                                  \
        if (caught(#name, dirfd, path)) return -1;          \
        typedef int (*Call)(int, const char*, int, ...);    \
        NEXT(Call, #name);                                  \
        return real(dirfd, path, flags, mode);              \
    }
OPENAT(openat)
OPENAT(openat64)

/* One call of a path and its other arguments, as the C library declares it. */
#define PATH_CALL(result, failed, name, declared, passed, dirfd, path) \
    result name declared {                                             \
        if (caught(#name, dirfd, path)) return failed;                 \
        typedef result(*Call) declared;                                \
        NEXT(Call, #name);                                             \
        return real passed;                                            \
    }

PATH_CALL(int, -1, __open_2, (const char* path, int flags), (path, flags), AT_FDCWD, path)
PATH_CALL(int, -1, __open64_2, (const char* path, int flags), (path, flags), AT_FDCWD, path)
PATH_CALL(int, -1, __openat_2, (int dirfd, const char* path, int flags), (dirfd, path, flags), dirfd, path)
PATH_CALL(int, -1, __openat64_2, (int dirfd, const char* path, int flags), (dirfd, path, flags), dirfd, path)
PATH_CALL(int, -1, creat, (const char* path, mode_t mode), (path, mode), AT_FDCWD, path)
PATH_CALL(FILE*, NULL, fopen, (const char* path, const char* mode), (path, mode), AT_FDCWD, path)
PATH_CALL(FILE*, NULL, fopen64, (const char* path, const char* mode), (path, mode), AT_FDCWD, path)
PATH_CALL(int, -1, stat, (const char* path, struct stat* info), (path, info), AT_FDCWD, path)
PATH_CALL(int, -1, stat64, (const char* path, struct stat64* info), (path, info), AT_FDCWD, path)
PATH_CALL(int, -1, lstat, (const char* path, struct stat* info), (path, info), AT_FDCWD, path)
PATH_CALL(int, -1, lstat64, (const char* path, struct stat64* info), (path, info), AT_FDCWD, path)
PATH_CALL(int, -1, fstatat, (int dirfd, const char* path, struct stat* info, int flags),
          (dirfd, path, info, flags), dirfd, path)
PATH_CALL(int, -1, fstatat64, (int dirfd, const char* path, struct stat64* info, int flags),
          (dirfd, path, info, flags), dirfd, path)
PATH_CALL(int, -1, statx, (int dirfd, const char* path, int flags, unsigned int mask, struct statx* info),
          (dirfd, path, flags, mask, info), dirfd, path)
PATH_CALL(int, -1, fstat, (int fd, struct stat* info), (fd, info), fd, NULL)
PATH_CALL(int, -1, fstat64, (int fd, struct stat64* info), (fd, info), fd, NULL)
PATH_CALL(int, -1, statfs, (const char* path, struct statfs* info), (path, info), AT_FDCWD, path)
PATH_CALL(int, -1, statfs64, (const char* path, struct statfs64* info), (path, info), AT_FDCWD, path)
PATH_CALL(int, -1, statvfs, (const char* path, struct statvfs* info), (path, info), AT_FDCWD, path)
PATH_CALL(int, -1, statvfs64, (const char* path, struct statvfs64* info), (path, info), AT_FDCWD, path)
PATH_CALL(DIR*, NULL, opendir, (const char* path), (path), AT_FDCWD, path)
PATH_CALL(int, -1, flock, (int fd, int operation), (fd, operation), fd, NULL)
PATH_CALL(int, -1, access, (const char* path, int how), (path, how), AT_FDCWD, path)
PATH_CALL(int, -1, euidaccess, (const char* path, int how), (path, how), AT_FDCWD, path)
PATH_CALL(int, -1, eaccess, (const char* path, int how), (path, how), AT_FDCWD, path)
PATH_CALL(int, -1, faccessat, (int dirfd, const char* path, int how, int flags), (dirfd, path, how, flags),
          dirfd, path)
PATH_CALL(ssize_t, -1, readlink, (const char* path, char* buffer, size_t size), (path, buffer, size),
          AT_FDCWD, path)
PATH_CALL(ssize_t, -1, readlinkat, (int dirfd, const char* path, char* buffer, size_t size),
          (dirfd, path, buffer, size), dirfd, path)
PATH_CALL(char*, NULL, realpath, (const char* path, char* resolved), (path, resolved), AT_FDCWD, path)
PATH_CALL(char*, NULL, canonicalize_file_name, (const char* path), (path), AT_FDCWD, path)
PATH_CALL(ssize_t, -1, getxattr, (const char* path, const char* name, void* value, size_t size),
          (path, name, value, size), AT_FDCWD, path)
PATH_CALL(ssize_t, -1, lgetxattr, (const char* path, const char* name, void* value, size_t size),
          (path, name, value, size), AT_FDCWD, path)
PATH_CALL(ssize_t, -1, listxattr, (const char* path, char* list, size_t size), (path, list, size), AT_FDCWD,
          path)
PATH_CALL(ssize_t, -1, llistxattr, (const char* path, char* list, size_t size), (path, list, size), AT_FDCWD,
          path)
PATH_CALL(int, -1, mkdir, (const char* path, mode_t mode), (path, mode), AT_FDCWD, path)
PATH_CALL(int, -1, mkdirat, (int dirfd, const char* path, mode_t mode), (dirfd, path, mode), dirfd, path)
PATH_CALL(int, -1, rmdir, (const char* path), (path), AT_FDCWD, path)
PATH_CALL(int, -1, unlink, (const char* path), (path), AT_FDCWD, path)
PATH_CALL(int, -1, unlinkat, (int dirfd, const char* path, int flags), (dirfd, path, flags), dirfd, path)
/* A rename reaches two places. */
#define RENAME(name, declared, passed, fromfd, from, tofd, to)                 \
    int name declared {                                                        \
        if (caught(#name, fromfd, from) || caught(#name, tofd, to)) return -1; \
        typedef int(*Call) declared;                                           \
        NEXT(Call, #name);                                                     \
        return real passed;                                                    \
    }
RENAME(rename, (const char* from, const char* to), (from, to), AT_FDCWD, from, AT_FDCWD, to)
RENAME(renameat, (int fromfd, const char* from, int tofd, const char* to), (fromfd, from, tofd, to), fromfd,
       from, tofd, to)
RENAME(renameat2, (int fromfd, const char* from, int tofd, const char* to, unsigned int flags),
       (fromfd, from, tofd, to, flags), fromfd, from, tofd, to)
PATH_CALL(int, -1, scandir,
          (const char* path, struct dirent*** list, int (*filter)(const struct dirent*),
           int (*compare)(const struct dirent**, const struct dirent**)),
          (path, list, filter, compare), AT_FDCWD, path)
PATH_CALL(int, -1, scandir64,
          (const char* path, struct dirent64*** list, int (*filter)(const struct dirent64*),
           int (*compare)(const struct dirent64**, const struct dirent64**)),
          (path, list, filter, compare), AT_FDCWD, path)
PATH_CALL(int, -1, scandirat,
          (int dirfd, const char* path, struct dirent*** list, int (*filter)(const struct dirent*),
           int (*compare)(const struct dirent**, const struct dirent**)),
          (dirfd, path, list, filter, compare), dirfd, path)
PATH_CALL(int, -1, nftw,
          (const char* path, int (*visit)(const char*, const struct stat*, int, struct FTW*), int descriptors,
           int flags),
          (path, visit, descriptors, flags), AT_FDCWD, path)
PATH_CALL(int, -1, nftw64,
          (const char* path, int (*visit)(const char*, const struct stat64*, int, struct FTW*),
           int descriptors, int flags),
          (path, visit, descriptors, flags), AT_FDCWD, path)
PATH_CALL(DIR*, NULL, fdopendir, (int fd), (fd), fd, NULL)
PATH_CALL(int, -1, utimensat, (int dirfd, const char* path, const struct timespec times[2], int flags),
          (dirfd, path, times, flags), dirfd, path)
PATH_CALL(int, -1, fchmodat, (int dirfd, const char* path, mode_t mode, int flags),
          (dirfd, path, mode, flags), dirfd, path)
PATH_CALL(int, -1, chmod, (const char* path, mode_t mode), (path, mode), AT_FDCWD, path)
PATH_CALL(int, -1, inotify_add_watch, (int fd, const char* path, uint32_t mask), (fd, path, mask), AT_FDCWD,
          path)
PATH_CALL(int, -1, execve, (const char* path, char* const argv[], char* const envp[]), (path, argv, envp),
          AT_FDCWD, path)
PATH_CALL(int, -1, execv, (const char* path, char* const argv[]), (path, argv), AT_FDCWD, path)
PATH_CALL(int, -1, execveat, (int dirfd, const char* path, char* const argv[], char* const envp[], int flags),
          (dirfd, path, argv, envp, flags), dirfd, path)
/* posix_spawn fails with its error, not -1 and errno. */
PATH_CALL(int, EIO, posix_spawn,
          (pid_t * pid, const char* path, const posix_spawn_file_actions_t* actions,
           const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]),
          (pid, path, actions, attributes, argv, envp), AT_FDCWD, path)

/* Where a raw system call names a place: the argument of its folder descriptor (-1: none, the path
 * is the working folder's or absolute; -2: none, the descriptor argument itself is the place) and of
 * its path; a second place for the renames. */
typedef struct RawPlace {
    long number;
    int dirfd, path, dirfd2, path2;
} RawPlace;

static const RawPlace rawPlaces[] = {
    {SYS_open, -1, 0, 0, -1},      {SYS_openat, 0, 1, 0, -1},      {SYS_openat2, 0, 1, 0, -1},
    {SYS_creat, -1, 0, 0, -1},     {SYS_stat, -1, 0, 0, -1},       {SYS_lstat, -1, 0, 0, -1},
    {SYS_newfstatat, 0, 1, 0, -1}, {SYS_statx, 0, 1, 0, -1},       {SYS_statfs, -1, 0, 0, -1},
    {SYS_access, -1, 0, 0, -1},    {SYS_faccessat, 0, 1, 0, -1},   {SYS_faccessat2, 0, 1, 0, -1},
    {SYS_readlink, -1, 0, 0, -1},  {SYS_readlinkat, 0, 1, 0, -1},  {SYS_mkdir, -1, 0, 0, -1},
    {SYS_mkdirat, 0, 1, 0, -1},    {SYS_rmdir, -1, 0, 0, -1},      {SYS_unlink, -1, 0, 0, -1},
    {SYS_unlinkat, 0, 1, 0, -1},   {SYS_chmod, -1, 0, 0, -1},      {SYS_fchmodat, 0, 1, 0, -1},
    {SYS_utimensat, 0, 1, 0, -1},  {SYS_getdents64, -2, 0, 0, -1}, {SYS_inotify_add_watch, -1, 1, 0, -1},
    {SYS_execve, -1, 0, 0, -1},    {SYS_execveat, 0, 1, 0, -1},    {SYS_rename, -1, 0, -1, 1},
    {SYS_renameat, 0, 1, 2, 3},    {SYS_renameat2, 0, 1, 2, 3},
};

/* Whether the place that `raw`'s arguments name (dirfd and path; -1 for either: none) is caught. */
static int rawCaught(const char* call, const long* arguments, int dirfd, int path) {
    if (path < 0) return 0;
    if (dirfd == -2) return caught(call, (int)arguments[path], NULL);
    return caught(call, dirfd < 0 ? AT_FDCWD : (int)arguments[dirfd], (const char*)arguments[path]);
}

/* A raw system call: the calls above that name a place, reached without the C library's wrappers. */
long syscall(long number, ...) {
    long arguments[6];
    va_list list;
    va_start(list, number);
    for (int i = 0; i < 6; ++i) arguments[i] = va_arg(list, long);
    va_end(list);
    for (size_t i = 0; i < sizeof rawPlaces / sizeof rawPlaces[0]; ++i) {
        const RawPlace* place = &rawPlaces[i];
        if (place->number != number) continue;
        if (rawCaught("syscall", arguments, place->dirfd, place->path) ||
            rawCaught("syscall", arguments, place->dirfd2, place->path2))
            return -1;
        break;
    }
    typedef long (*Call)(long, ...);
    NEXT(Call, "syscall");
    return real(number, arguments[0], arguments[1], arguments[2], arguments[3], arguments[4], arguments[5]);
}
