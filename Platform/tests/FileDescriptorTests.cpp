#include "Platform/Files/FileDescriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <system_error>

#include "Platform/Files/ReadFile.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::FileDescriptor;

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
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
}

}  // namespace
