#include "Platform/Tools/common/Confinement.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <locale.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <string>

#include "Platform/Crypto/Sha256.h"
#include "Platform/Files/FileDescriptor.h"

namespace platform::tools {

namespace {

// The kernel's rule set attributes as of Landlock ABI 6; the system's header may know only the
// first field. A kernel of an older ABI takes the larger structure as long as the fields it does not
// know are zero.
struct RulesetAttributes {
    std::uint64_t handledAccessFs = 0;
    std::uint64_t handledAccessNet = 0;  // ABI 4
    std::uint64_t scoped = 0;            // ABI 6
};

// Rights the system's header may not name yet, by the ABI that brought them.
constexpr std::uint64_t fsTruncate = 1ULL << 14;        // ABI 3
constexpr std::uint64_t fsIoctlDev = 1ULL << 15;        // ABI 5
constexpr std::uint64_t netBindTcp = 1ULL << 0;         // ABI 4
constexpr std::uint64_t netConnectTcp = 1ULL << 1;      // ABI 4
constexpr std::uint64_t scopeAbstractUnix = 1ULL << 0;  // ABI 6
constexpr std::uint64_t scopeSignal = 1ULL << 1;        // ABI 6

constexpr std::uint64_t readOnly = LANDLOCK_ACCESS_FS_READ_FILE;
constexpr std::uint64_t inStaging = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR |
                                    LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                                    LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_DIR |
                                    LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SYM | fsTruncate;

// Open files: the archive, standard streams, a file being written by each of up to eight workers and
// the folders a walk of the finished tree holds open.
constexpr rlim_t mostOpenFiles = 1024;
// Room for every worker's reader, writer, stack and allocator arenas, far above what one uses.
constexpr rlim_t mostAddressSpace = rlim_t{4} << 30;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

RulesetAttributes handledBy(int abi) {
    RulesetAttributes handled;
    handled.handledAccessFs = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1;
    if (abi >= 2) handled.handledAccessFs |= LANDLOCK_ACCESS_FS_REFER;
    if (abi >= 3) handled.handledAccessFs |= fsTruncate;
    if (abi >= 5) handled.handledAccessFs |= fsIoctlDev;
    if (abi >= 4) handled.handledAccessNet = netBindTcp | netConnectTcp;
    if (abi >= 6) handled.scoped = scopeAbstractUnix | scopeSignal;
    return handled;
}

[[noreturn]] void refused(const std::string& what) {
    throw NotConfined(what + ": " + std::strerror(errno));
}

void allow(const platform::FileDescriptor& ruleset, const std::filesystem::path& path, std::uint64_t access) {
    const auto beneath = platform::FileDescriptor::open(path, O_PATH | O_CLOEXEC);
    landlock_path_beneath_attr rule{};
    rule.allowed_access = access;
    rule.parent_fd = beneath.get();
    if (::syscall(SYS_landlock_add_rule, ruleset.get(), LANDLOCK_RULE_PATH_BENEATH, &rule, 0) != 0)
        refused("Landlock refused the rule for " + path.string());
}

void restrictFileSystemAndNetwork(const std::filesystem::path& archive,
                                  const std::filesystem::path& staging) {
    const auto abi =
        static_cast<int>(::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION));
    if (abi < 1) refused("the kernel has no Landlock");
    const auto handled = handledBy(abi);
    const auto fd = static_cast<int>(::syscall(SYS_landlock_create_ruleset, &handled, sizeof handled, 0));
    if (fd < 0) refused("Landlock refused the rule set");
    const platform::FileDescriptor ruleset(fd);
    allow(ruleset, archive, readOnly & handled.handledAccessFs);
    allow(ruleset, staging, inStaging & handled.handledAccessFs);
    // The leak checker lists the process's threads and mappings at its end.
    if (sanitized)
        allow(ruleset, "/proc", (readOnly | LANDLOCK_ACCESS_FS_READ_DIR) & handled.handledAccessFs);
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) refused("cannot give up new privileges");
    if (::syscall(SYS_landlock_restrict_self, ruleset.get(), 0) != 0) refused("Landlock refused to restrict");
}

// Landlock covers TCP only, and a socket of the file system (a session bus, a display) not at all:
// no socket is opened, of any family, nor an io_uring, whose requests make sockets without the
// system call. The expansion needs none; its standard input, a socket, is already open. A call of
// another architecture's system call table is refused as a whole.
void refuseSockets() {
#if defined(__x86_64__)
    constexpr std::uint32_t architecture = AUDIT_ARCH_X86_64;
    // x32 calls share the table with their own numbers from here on.
    constexpr std::uint32_t firstForeign = 0x40000000;
#elif defined(__aarch64__)
    constexpr std::uint32_t architecture = AUDIT_ARCH_AARCH64;
    constexpr std::uint32_t firstForeign = 0xffffffff;
#endif
    constexpr std::uint32_t refuse = SECCOMP_RET_ERRNO | (EACCES & SECCOMP_RET_DATA);
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, architecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, refuse),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, firstForeign, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_socket, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_socketpair, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_io_uring_setup, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, refuse),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    // Without it the kernel's Landlock still keeps TCP where it knows it, and the file system always.
    ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter);
}

void lower(int resource, rlim_t most) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0) return;
    limit.rlim_cur = std::min(limit.rlim_cur, most);
    limit.rlim_max = std::min(limit.rlim_max, most);
    ::setrlimit(resource, &limit);
}

}  // namespace

void confine(const std::filesystem::path& archive, const std::filesystem::path& staging,
             std::uint64_t fileBytes) {
    ::tzset();
    // Kept for the process's life, which keeps the locale's data loaded for every later newlocale.
    [[maybe_unused]] static const auto utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    static_cast<void>(platform::Sha256().finish());
    restrictFileSystemAndNetwork(archive, staging);
    refuseSockets();
    // A write past the size limit then fails with EFBIG, which the writer reports, rather than
    // ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    lower(RLIMIT_FSIZE, static_cast<rlim_t>(std::min<std::uint64_t>(fileBytes, RLIM_INFINITY)));
    lower(RLIMIT_NOFILE, mostOpenFiles);
    // A sanitizer reserves terabytes of address space for its shadow memory at its start.
    if (!sanitized) lower(RLIMIT_AS, mostAddressSpace);
}

}  // namespace platform::tools
