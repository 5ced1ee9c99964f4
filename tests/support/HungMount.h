#pragma once
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace support {

// A folder on a FUSE mount that does not answer, as a network mount whose server went away (a hung
// NFS or sshfs mount), served by porvalis-hung-mount (HungMountServer.cpp) on a fresh temporary
// folder. Its root answers for itself: its attributes and its listing. Every other request, a
// look-up of a name in it first of all, is held: the caller waits in the kernel, in any thread or
// process, and cannot be killed until the mount ends. Ending it (end() or the destructor) kills the
// server, which aborts the connection and ends every such wait (ECONNABORTED, then ENOTCONN), and
// lifts the mount; it never waits on the mount itself. A test that looks below the mount does so
// from a thread or process it can leave waiting, with no path of the mount in its arguments (other
// programs on the machine read those).
class HungMount {
public:
    struct Setup {
        // Names the root lists, as folders; a look at one is held.
        std::vector<std::string> listed = {};
        // A folder the mount shows read-only, answering every request until hang().
        std::optional<std::filesystem::path> mirror = std::nullopt;
    };
    // A request the server holds: "lookup", "getattr", "opendir", "open", "read", "statfs", ...
    struct Held {
        std::string request;
        std::filesystem::path path;  // below the root; empty for the root itself
        friend bool operator==(const Held&, const Held&) = default;
    };

    HungMount();
    explicit HungMount(Setup setup);
    ~HungMount();
    HungMount(const HungMount&) = delete;
    HungMount& operator=(const HungMount&) = delete;

    // Why FUSE cannot be mounted here (no /dev/fuse, mounting refused, no fusermount3), for
    // GTEST_SKIP(); then there is no mount.
    const std::optional<std::string>& refusal() const { return refusal_; }
    const std::filesystem::path& path() const { return path_; }
    // From the return on, nothing below the root answers (what a mirror answered so far stays
    // answered).
    void hang();
    // The requests held so far, in the order they came.
    std::vector<Held> held() const;
    // Kills the server and lifts the mount: every wait below it ends. Then path() is an empty folder.
    void end();

private:
    TempDir folder_;
    std::filesystem::path path_;
    std::optional<std::string> refusal_;
    pid_t server_ = -1;
    int input_ = -1;   // the server's standard input: it ends when this program does
    int output_ = -1;  // its standard output and error
};

}  // namespace support
