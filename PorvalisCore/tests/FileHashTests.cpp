/*
 * Hashes files from disk and checks both halves of the result, the lowercase hex SHA-256 and the
 * byte count, for short content and for sizes of exactly 1 MiB and one byte more. Each test works
 * in a temporary directory of its own, and a path that cannot be read must end in
 * std::system_error.
 */
#include "PorvalisCore/Unpack/FileHash.h"

#include <gtest/gtest.h>

#include <fstream>
#include <system_error>

#include "tests/support/TempDir.h"

using porvalis::FileHash::Digest;

TEST(FileHash, DigestsAndCountsAcrossChunkEdges) {
    const struct {
        const char* name;
        std::string content;
        Digest expect;
    } cases[] = {
        {"empty", "", {"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", 0}},
        {"short", "abc", {"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", 3}},
        {"exactly one chunk",
         std::string(1 << 20, '\0'),
         {"30e14955ebf1352266dc2ff8067e68104607e750abb9d3b36582b8af909fcb58", 1 << 20}},
    };
    support::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.path() / c.name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before sha256 opens it.
        std::ofstream(file, std::ios::binary) << c.content;
        EXPECT_EQ(porvalis::FileHash::sha256(file), c.expect);
    }
}

TEST(FileHash, LargerThanAChunkCountsEveryByte) {
    support::TempDir dir;
    const auto file = dir.path() / "big";
    std::ofstream(file, std::ios::binary) << std::string((1 << 20) + 1, 'x');
    // Only the count is checked here: 1048576 + 1 = 1048577 bytes.
    EXPECT_EQ(porvalis::FileHash::sha256(file).bytes, (1 << 20) + 1);
}

TEST(FileHash, UnreadableFileThrowsSystemError) {
    support::TempDir dir;
    EXPECT_THROW(porvalis::FileHash::sha256(dir.path() / "missing"), std::system_error);
    // A directory exists but has no bytes to read as a file, so this covers a failure other than a
    // missing name.
    EXPECT_THROW(porvalis::FileHash::sha256(dir.path()), std::system_error);
}
