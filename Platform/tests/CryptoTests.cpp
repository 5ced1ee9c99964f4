/*
 * Checks Base64 decoding and encoding, and the verification of a file's Ed25519 signature. The
 * Base64 tests compare a table of accepted and refused texts, then send bytes through both
 * directions. The signature tests sign content with generated keys, write it to a file and change
 * one thing at a time: the signer, the key, the signature or the file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Platform/Crypto/Base64.h"
#include "Platform/Crypto/Ed25519.h"
#include "tests/support/EdKeys.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Empty text decodes to no bytes, which is a success and differs from the refusal, nullopt. White
// space is allowed around the text but not within it.
TEST(Base64, DecodesPaddedTextAndRefusesTheRest) {
    const struct {
        const char* name;
        const char* text;
        std::optional<Bytes> expect;
    } cases[] = {
        {"empty", "", Bytes{}},
        {"no padding", "YWJj", Bytes{'a', 'b', 'c'}},
        {"one pad", "YWI=", Bytes{'a', 'b'}},
        {"two pads", "YQ==", Bytes{'a'}},
        {"surrounding white space", "\n  YQ==\t", Bytes{'a'}},
        {"missing padding", "YQ", std::nullopt},
        {"padding inside", "YQ==YWJj", std::nullopt},
        {"three pads", "Y===", std::nullopt},
        {"inner space", "YW Jj", std::nullopt},
        {"url alphabet", "YW-_", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::base64Decode(c.text), c.expect);
    }
}

TEST(Base64, EncodesWhatItDecodes) {
    // The length 3 is given because the text starts with a zero byte, where a plain literal would
    // end. Lengths 0 to 4 cover every amount of padding.
    const std::vector<std::string> texts{"", "a", "ab", "abc", "abcd", std::string("\0\xff\x10", 3)};
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        const Bytes bytes(text.begin(), text.end());
        const auto encoded = platform::base64Encode(bytes);
        EXPECT_EQ(encoded.size() % 4, 0u);
        EXPECT_EQ(platform::base64Decode(encoded), bytes);
    }
    EXPECT_EQ(platform::base64Encode(Bytes{'a'}), "YQ==");
}

TEST(Ed25519, VerifiesOnlyTheSignersExactFile) {
    support::TempDir dir;
    const support::EdKeys keys;
    const support::EdKeys stranger;
    const auto file = dir.path() / "update.zip";
    const std::string content(100'000, 'x');
    std::ofstream(file, std::ios::binary) << content;
    const auto signature = keys.sign(content);

    EXPECT_TRUE(platform::Ed25519::verifyFile(file, signature, keys.publicKey()));
    EXPECT_FALSE(platform::Ed25519::verifyFile(file, stranger.sign(content), keys.publicKey()));
    EXPECT_FALSE(platform::Ed25519::verifyFile(file, signature, stranger.publicKey()));
    auto flipped = signature;
    // One changed bit is enough for a refusal; the signature keeps its length, unlike the one cut
    // by a byte below.
    flipped[10] ^= 1;
    EXPECT_FALSE(platform::Ed25519::verifyFile(file, flipped, keys.publicKey()));
    EXPECT_FALSE(
        platform::Ed25519::verifyFile(file, Bytes(signature.begin(), signature.end() - 1), keys.publicKey()));

    // Appending keeps the signed content as a prefix, so this shows that bytes after it count too.
    std::ofstream(file, std::ios::binary | std::ios::app) << "y";
    EXPECT_FALSE(platform::Ed25519::verifyFile(file, signature, keys.publicKey()));
    // A file that cannot be read throws, so a caller can tell it from a signature that does not
    // match, which gives false.
    EXPECT_THROW(platform::Ed25519::verifyFile(dir.path() / "missing", signature, keys.publicKey()),
                 std::system_error);
}

TEST(Ed25519, EmptyFileHasItsOwnSignature) {
    support::TempDir dir;
    const support::EdKeys keys;
    const auto file = dir.path() / "empty";
    // Makes the file with no content: the temporary stream opens it and closes it at once.
    std::ofstream{file};
    EXPECT_TRUE(platform::Ed25519::verifyFile(file, keys.sign(""), keys.publicKey()));
    EXPECT_FALSE(platform::Ed25519::verifyFile(file, keys.sign("x"), keys.publicKey()));
}

}  // namespace
