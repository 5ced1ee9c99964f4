#include "Platform/Files/WriteHolders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>

#include "tests/support/AsNobody.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteHolder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using support::WriteHolder;

// A file is held while a descriptor open for writing, or a writable shared mapping of another
// process whose descriptor is closed, exists; no longer once it goes. Asking leaves the file as it
// was and does not hold up a writer.
TEST(WriteHolders, TellsWhileAProcessHoldsAFileOpenForWriting) {
    const support::TempDir dir;
    const auto file = dir.path() / "program";
    support::write(file, "#!/bin/sh\necho hello\n");
    const struct {
        const char* name;
        std::optional<WriteHolder::Way> way;
    } cases[] = {
        {"no writer", std::nullopt},
        {"a descriptor open for writing", WriteHolder::Way::descriptor},
        {"a writable mapping kept by another process", WriteHolder::Way::mappingInAnotherProcess},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<WriteHolder> holder;
        if (c.way) {
            holder = std::make_unique<WriteHolder>(file, *c.way);
            ASSERT_TRUE(holder->holds());
        }
        EXPECT_EQ(WriteHolders::of(file), c.way ? WriteHolders::held() : WriteHolders::none());
        holder.reset();
        EXPECT_EQ(WriteHolders::of(file), WriteHolders::none());
        // The lease was given back: a writer opens at once.
        const int writer = ::open(file.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(writer, 0);
        if (writer >= 0) ::close(writer);
        EXPECT_EQ(support::read(file), "#!/bin/sh\necho hello\n");
    }
}

// What the kernel cannot tell is said as such, never as no writer: an entry that is no longer the
// file listed, one that is not a regular file, one that is gone, and, for an ordinary user, a file
// of another account, whose lease only CAP_LEASE may take.
TEST(WriteHolders, SaysWhatItCannotTell) {
    const support::TempDir dir;
    const auto file = dir.path() / "program";
    support::write(file, "x");
    struct stat listed {};
    ASSERT_EQ(::lstat(file.c_str(), &listed), 0);
    fs::rename(file, dir.path() / "aside");
    support::write(file, "y");
    EXPECT_EQ(WriteHolders::of(AT_FDCWD, file.c_str(), listed.st_dev, listed.st_ino),
              WriteHolders::untold(ESTALE));
    fs::create_symlink("aside", dir.path() / "link");
    EXPECT_EQ(WriteHolders::of(dir.path() / "link"), WriteHolders::untold(ELOOP));
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(WriteHolders::of(dir.path() / "fifo"), WriteHolders::untold(ESTALE));
    EXPECT_EQ(WriteHolders::of(dir.path() / "gone"), WriteHolders::untold(ENOENT));

    if (::geteuid() != 0) GTEST_SKIP() << "a file of another account needs root to make";
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(file, fs::perms::owner_all | fs::perms::others_read);
    EXPECT_TRUE(support::asNobody([&] { return WriteHolders::of(file) == WriteHolders::untold(EACCES); }));
}

}  // namespace
}  // namespace platform
