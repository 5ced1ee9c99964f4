/*
 * Checks the SHA-256 class in its streamed form and its whole-file form, against known digests and
 * against each other. Pieces go in through update, and finish gives the digest and readies the
 * object for the next message. The file form also reports the number of bytes it read, and throws
 * when the file cannot be read.
 */
#include "Platform/Crypto/Sha256.h"

#include <gtest/gtest.h>

#include <fstream>
#include <system_error>

#include "tests/support/TempDir.h"

using platform::Sha256;

namespace {

// Hashes the bytes in one update without a file, which supplies the expected value for rows that
// have no digest written out.
std::string hexOf(const std::string& bytes) {
    Sha256 sha;
    sha.update(bytes);
    return sha.finish().hex();
}

}  // namespace

TEST(Sha256, FileDigestsAndCountsAcrossChunkEdges) {
    // A chunk is 1 << 20, or 1048576 bytes. Content of just that size leaves nothing for a further
    // read and one byte more leaves a single byte, the two places where a read loop easily
    // miscounts.
    const struct {
        const char* name;
        std::string content;
        const char* hex;
    } cases[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"short", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"exactly one chunk", std::string(1 << 20, '\0'),
         "30e14955ebf1352266dc2ff8067e68104607e750abb9d3b36582b8af909fcb58"},
        {"one byte past a chunk", std::string((1 << 20) + 1, 'x'), nullptr},
    };
    support::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.path() / c.name;
        std::ofstream(file, std::ios::binary) << c.content;
        const auto digest = Sha256::ofFile(file);
        EXPECT_EQ(digest.bytes, static_cast<std::int64_t>(c.content.size()));
        EXPECT_EQ(digest.hex(), c.hex ? c.hex : hexOf(c.content));
    }
}

// The streamed digest of a body given in uneven pieces is the file's digest of the same bytes,
// which is what lets a download be checked without reading the file again.
TEST(Sha256, PiecesGiveTheWholeDigestAndFinishStartsOver) {
    std::string body;
    for (int i = 0; i < 300000; ++i) body += static_cast<char>(i * 7);
    support::TempDir dir;
    const auto file = dir.path() / "body";
    std::ofstream(file, std::ios::binary) << body;

    Sha256 sha;
    // The pieces are 1, 4, 13 and 40 bytes long and so on, ending at 1, 5, 18 and 58, so they do
    // not keep step with SHA-256's 64-byte blocks. The last piece is cut short by substr.
    for (std::size_t at = 0, step = 1; at < body.size(); at += step, step = step * 3 + 1)
        sha.update(std::string_view(body).substr(at, step));
    EXPECT_EQ(sha.finish(), Sha256::ofFile(file));

    // Uses the same object again: anything left over from the first message would change this
    // digest.
    sha.update("abc");
    EXPECT_EQ(sha.finish().hex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Sha256, UnreadableFilesThrowSystemErrorAndLinksAreFollowed) {
    support::TempDir dir;
    std::ofstream(dir.path() / "target") << "abc";
    std::filesystem::create_symlink("target", dir.path() / "link");
    EXPECT_THROW(Sha256::ofFile(dir.path() / "missing"), std::system_error);
    // On Linux a folder can be opened for reading and only the read fails, so an error from the
    // read must be reported too.
    EXPECT_THROW(Sha256::ofFile(dir.path()), std::system_error);
    EXPECT_EQ(Sha256::ofFile(dir.path() / "link").bytes, 3);
}
