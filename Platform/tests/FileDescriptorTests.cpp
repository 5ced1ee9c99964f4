/*
 * Checks opening, writing, reading, closing and moving of descriptors, and the file readers built
 * for whole files and for regular files only. Each test works in its own temporary folder with
 * real files, links and FIFOs, so the errors come from the system. Failures arrive as
 * std::system_error, which errorOf turns into plain errno numbers that a test or a table row can
 * compare.
 */
#include "Platform/Files/FileDescriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <system_error>

#include "Platform/Files/ReadFile.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::FileDescriptor;

// Gives 0 when the work ends without throwing, so 0 stands for success in the tables. An exception
// of another type passes through and fails the test.
int errorOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::system_error& error) {
        return error.code().value();
    }
    return 0;
}

TEST(FileDescriptor, WritesAndReadsEveryByte) {
    support::TempDir dir;
    const auto file = dir.path() / "big";
    std::string bytes(300000, '\0');
    // The values repeat every 256 bytes, as 7 is odd: byte 1 is 7, byte 256 is 0 again. A lost or
    // shifted piece thus shows, unless it is a multiple of 256 long.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    {
        auto out = FileDescriptor::open(file, O_WRONLY | O_CREAT | O_EXCL, 0600);
        out.writeAll(bytes);
        out.close();
        EXPECT_FALSE(out.valid());
    }
    EXPECT_EQ(FileDescriptor::open(file, O_RDONLY).readAll(), bytes);
    EXPECT_EQ(platform::readFile(file), bytes);
}

// A full disk reads as ENOSPC, not as success or a generic failure, so callers can say so.
TEST(FileDescriptor, FailuresKeepTheirErrorAndNameTheFile) {
    support::TempDir dir;
    // Where the device is absent or not writable this part is skipped, and the checks below still
    // run.
    if (::access("/dev/full", W_OK) == 0) {
        const auto full = FileDescriptor::open("/dev/full", O_WRONLY);
        try {
            full.writeAll("x");
            ADD_FAILURE() << "a write to a full device succeeded";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code().value(), ENOSPC);
            EXPECT_NE(std::string(error.what()).find("/dev/full"), std::string::npos);
        }
    }
    EXPECT_EQ(errorOf([&] { platform::readFile(dir.path() / "missing"); }), ENOENT);
    EXPECT_EQ(errorOf([&] { platform::readFile(dir.path()); }), EISDIR);
}

// Files anyone may have put in place (an app's Info.plist in Downloads) are read only when they
// are regular files, and never wait: a FIFO with no writer, as a tar can make one, would hold a
// plain open for good. Bundle's tests show that what is refused is not even opened.
TEST(FileDescriptor, ReadsRegularFilesOnlyAndNeverWaits) {
    support::TempDir dir;
    const auto file = dir.path() / "file", fifo = dir.path() / "fifo";
    std::ofstream(file) << "bytes";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(file, dir.path() / "to-file");
    fs::create_symlink(fifo, dir.path() / "to-fifo");
    fs::create_symlink("/dev/ptmx", dir.path() / "to-terminal");
    using platform::LastLink;
    const struct {
        const char* name;
        fs::path file;
        LastLink link;
        int error;  // 0: reads "bytes"
    } cases[] = {
        {"regular file", file, LastLink::follow, 0},
        {"link to a regular file", dir.path() / "to-file", LastLink::follow, 0},
        {"link refused", dir.path() / "to-file", LastLink::refuse, ELOOP},
        {"FIFO", fifo, LastLink::follow, EINVAL},
        {"link to a FIFO", dir.path() / "to-fifo", LastLink::follow, EINVAL},
        {"link to a FIFO refused", dir.path() / "to-fifo", LastLink::refuse, ELOOP},
        {"device", "/dev/null", LastLink::follow, EINVAL},
        {"link to a device", dir.path() / "to-terminal", LastLink::follow, EINVAL},
        {"folder", dir.path(), LastLink::follow, EISDIR},
        {"missing", dir.path() / "missing", LastLink::follow, ENOENT},
    };
    const auto ended = support::endsWithoutWaiting([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The inner check runs only if the read returns; a throw skips it and leaves its errno
            // for the outer one. A row with error 0 therefore needs both the right bytes and no
            // throw.
            EXPECT_EQ(errorOf([&] { EXPECT_EQ(platform::readRegularFile(c.file, 100, c.link), "bytes"); }),
                      c.error);
        }
    });
    EXPECT_TRUE(ended);
    // "bytes" is five long, one over the limit of 4, while the limit of 100 above lets it through.
    EXPECT_EQ(errorOf([&] { platform::readRegularFile(file, 4); }), EFBIG);
}

TEST(FileDescriptor, MovingHandsTheDescriptorOverAndClosesOnce) {
    support::TempDir dir;
    auto first = FileDescriptor::open(dir.path(), O_RDONLY | O_DIRECTORY);
    const int fd = first.get();
    FileDescriptor second(std::move(first));
    EXPECT_FALSE(first.valid());
    EXPECT_EQ(second.get(), fd);
    FileDescriptor third;
    third = std::move(second);
    EXPECT_EQ(third.get(), fd);
    third.reset();
    // F_GETFD fails on a number that is not open, which shows that reset closed it while the
    // emptied first and second still exist.
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
}

}  // namespace
