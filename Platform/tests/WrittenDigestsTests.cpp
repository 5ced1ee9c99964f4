/*
 * Checks a list of file digests keyed by path: adding, finding, taking a folder's part, merging,
 * and going through text and back. A record is 64 lower-case hex digits, a space, the path and a
 * zero byte, so a path may hold a line break. The first digest of a path stands, and text that
 * names a path twice does not parse.
 */
#include "Platform/Crypto/WrittenDigests.h"

#include <gtest/gtest.h>

using platform::WrittenDigests;

namespace {

WrittenDigests::Value digestOf(const std::string& bytes) {
    platform::Sha256 sha;
    sha.update(bytes);
    return sha.finish().value;
}

}  // namespace

// What a helper prints is read back record for record, whatever a path holds but a zero byte.
TEST(WrittenDigests, TextReadsBackAsWritten) {
    WrittenDigests written;
    ASSERT_TRUE(written.add("Foo.app/Contents/Info.plist", digestOf("a")));
    ASSERT_TRUE(written.add("Foo.app/Contents/with space\nand line", digestOf("")));
    ASSERT_TRUE(written.add("ReadMe.txt", digestOf("c")));
    EXPECT_FALSE(written.add("ReadMe.txt", digestOf("d")));
    EXPECT_EQ(*written.find("ReadMe.txt"), digestOf("c"));

    const auto read = WrittenDigests::parse(written.text());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 3u);
    EXPECT_EQ(*read->find("Foo.app/Contents/with space\nand line"), digestOf(""));

    const auto app = read->below("Foo.app");
    EXPECT_EQ(app.size(), 2u);
    EXPECT_EQ(*app.find("Contents/Info.plist"), digestOf("a"));
    EXPECT_EQ(app.find("ReadMe.txt"), nullptr);
    // Only whole folder names match, so Foo finds nothing below Foo.app.
    EXPECT_EQ(read->below("Foo").size(), 0u);
}

// Anything else is no list at all, so that the caller reads every file back.
TEST(WrittenDigests, TextOfAnotherFormIsNone) {
    const std::string hex(64, 'a');
    const struct {
        const char* name;
        // The zero byte is appended as a string of its own because a zero inside a literal would
        // end the text there.
        std::string text;
        bool read;
    } cases[] = {
        {"nothing written", "", true},
        {"one record", hex + " a" + std::string(1, '\0'), true},
        {"no closing zero", hex + " a", false},
        {"no path", hex + " " + std::string(1, '\0'), false},
        {"short digest", hex.substr(1) + " a" + std::string(1, '\0'), false},
        {"upper-case digit", "A" + hex.substr(1) + " a" + std::string(1, '\0'), false},
        {"no space", hex + "-a" + std::string(1, '\0'), false},
        {"a file twice", hex + " a" + std::string(1, '\0') + hex + " a" + std::string(1, '\0'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WrittenDigests::parse(c.text).has_value(), c.read);
    }
}

TEST(WrittenDigests, MergeKeepsTheFirstOfAFileInBoth) {
    WrittenDigests first, second, third;
    first.add("a", digestOf("1"));
    second.add("b", digestOf("2"));
    third.add("a", digestOf("3"));
    EXPECT_TRUE(first.merge(std::move(second)));
    // The path a is already in first with another digest, so merge reports false and the old
    // digest stays.
    EXPECT_FALSE(first.merge(std::move(third)));
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(*first.find("a"), digestOf("1"));
}
