/*
 * Checks that SafeWrite saves a file without overwriting another one or exposing a partial result.
 * The writer callback fills a file in a scratch folder, a naming callback proposes a free name,
 * and the finished file is then moved there. If the name is taken in the meantime, a new one is
 * asked for. The fixture points the cache and temporary folders into its own directory, so each
 * test can list what is left in them.
 */
#include "KestrinKit/Files/SafeWrite.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/support/Files.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using kestrin::SafeWriteError;
namespace SafeWrite = kestrin::SafeWrite;

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    // The cache folder may never have been made, and directory_iterator would throw on a missing
    // path.
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so comparisons with a fixed list need a sort.
    std::sort(names.begin(), names.end());
    return names;
}

// Scratch folders are made under the test's own cache and temporary folders, so what is left
// behind can be seen.
class SafeWriteTest : public ::testing::Test {
protected:
    // Declared before env_, whose initialiser uses its path.
    support::TempDir dir_;
    support::ScopedEnv env_{{"XDG_CACHE_HOME", (dir_.path() / "cache").string()},
                            {"TMPDIR", (dir_.path() / "tmp").string()}};
    fs::path docs() const { return dir_.path() / "Docs"; }

    void SetUp() override {
        fs::create_directories(docs());
        fs::create_directories(dir_.path() / "tmp");
    }
    // Both places have to be looked at, because a scratch folder may be made in either.
    std::vector<std::string> scratchLeft() const {
        auto names = namesIn(dir_.path() / "cache" / "Kestrin" / "Scratch");
        for (auto& name : namesIn(dir_.path() / "tmp")) names.push_back(name);
        return names;
    }
};

TEST_F(SafeWriteTest, WritesBesideTheInputUnderAFreeName) {
    std::ofstream(docs() / "Report.pdf") << "input";
    std::ofstream(docs() / "Report compressed.pdf") << "earlier";
    fs::path written;

    const auto result = SafeWrite::writeOutput(docs() / "Report.pdf", "compressed", "pdf", std::nullopt,
                                               [&](const fs::path& file) {
                                                   written = file;
                                                   // The unnamed stream closes at the end of this
                                                   // statement, so the data is on file before the
                                                   // writer returns.
                                                   std::ofstream(file) << "result";
                                               });

    // "Report compressed.pdf" exists already, so the number 2 is added instead of replacing it.
    EXPECT_EQ(result, docs() / "Report compressed 2.pdf");
    EXPECT_EQ(written.filename(), "out.pdf");
    EXPECT_NE(written.parent_path(), docs());
    EXPECT_EQ(support::read(result), "result");
    EXPECT_EQ(support::read(docs() / "Report.pdf"), "input");
    EXPECT_EQ(support::read(docs() / "Report compressed.pdf"), "earlier");
    EXPECT_TRUE(scratchLeft().empty());
}

TEST_F(SafeWriteTest, MakesTheDestinationFolder) {
    const auto folder = docs() / "new" / "folder";
    const auto result =
        SafeWrite::write("Notes", "", folder, [](const fs::path& file) { std::ofstream(file) << "x"; });
    EXPECT_EQ(result, folder / "Notes");
    EXPECT_EQ(support::read(result), "x");
}

TEST_F(SafeWriteTest, FailingWritersLeaveNothingBehind) {
    // A type of the test's own shows that the writer's exception reaches the caller unchanged, not
    // turned into a SafeWriteError.
    struct WriterFailed : std::exception {};
    EXPECT_THROW(SafeWrite::write("Notes", "txt", docs(),
                                  [](const fs::path& file) {
                                      std::ofstream(file) << "half";
                                      throw WriterFailed{};
                                  }),
                 WriterFailed);
    // Caught by hand because EXPECT_THROW checks the type alone, and here the error must equal
    // cantSave().
    try {
        SafeWrite::write("Notes", "txt", docs(), [](const fs::path&) {});
        ADD_FAILURE() << "a writer that wrote nothing must not succeed";
    } catch (const SafeWriteError& error) {
        EXPECT_EQ(error, SafeWriteError::cantSave());
    }
    EXPECT_TRUE(namesIn(docs()).empty());
    EXPECT_TRUE(scratchLeft().empty());
}

TEST_F(SafeWriteTest, ANameTakenBetweenNamingAndMovingLeadsToTheNextOne) {
    // Three calls are expected. The first comes ahead of the real proposals, the second returns
    // Notes.txt, which is then taken before the move, and the third sees that file and returns
    // "Notes 2.txt".
    int asked = 0;
    const auto naming = [&](const kestrin::OutputNaming::Exists& exists) {
        const auto name = kestrin::OutputNaming::url("Notes", "txt", docs(), exists);
        // Another process creates the proposed file right after the first real proposal.
        if (++asked == 2) std::ofstream(name) << "theirs";
        return name;
    };

    const auto result =
        SafeWrite::write(docs(), naming, [](const fs::path& file) { std::ofstream(file) << "ours"; });

    EXPECT_EQ(result, docs() / "Notes 2.txt");
    EXPECT_EQ(support::read(docs() / "Notes.txt"), "theirs");
    EXPECT_EQ(support::read(result), "ours");
    EXPECT_EQ(asked, 3);
}

TEST_F(SafeWriteTest, GivesUpAfterFiftyTakenNames) {
    // Ignores the exists check and proposes the same taken name each time, so the write can never
    // succeed and must end with an error instead of looping.
    const auto naming = [&](const kestrin::OutputNaming::Exists&) {
        std::ofstream(docs() / "Always.txt") << "theirs";
        return docs() / "Always.txt";
    };
    EXPECT_THROW(
        SafeWrite::write(docs(), naming, [](const fs::path& file) { std::ofstream(file) << "ours"; }),
        SafeWriteError);
    EXPECT_EQ(support::read(docs() / "Always.txt"), "theirs");
    EXPECT_TRUE(scratchLeft().empty());
}

// The shared-memory folder is a volume of its own on Linux; skipped where it is not.
TEST_F(SafeWriteTest, AScratchFolderOnAnotherVolumeNeverShowsAHalfWrittenFile) {
    std::error_code error;
    if (!fs::is_directory("/dev/shm", error) || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no /dev/shm";
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
    // string holds the real path afterwards.
    std::string pattern = "/dev/shm/porvalis-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path otherVolume = pattern;
    support::ScopedEnv tmp{{"TMPDIR", otherVolume.string()},
                           {"XDG_CACHE_HOME", (otherVolume / "cache").string()}};
    // SafeWrite may choose a scratch folder near the destination instead. This trial run finds out
    // whether it really lands under /dev/shm; if not, no move between volumes would happen and the
    // test is skipped.
    const auto scratch = SafeWrite::makeScratchFolder(docs());
    const bool crosses = scratch.string().starts_with(otherVolume.string());
    fs::remove_all(scratch);
    if (!crosses) {
        fs::remove_all(otherVolume);
        GTEST_SKIP() << "/dev/shm is on the test folder's volume";
    }

    std::vector<std::string> seenWhileMoving;
    const auto naming = [&](const kestrin::OutputNaming::Exists& exists) {
        // Each call overwrites the listing, so the one from the last proposal remains, taken just
        // before the file gets its final name.
        seenWhileMoving = namesIn(docs());
        return kestrin::OutputNaming::url("Big", "bin", docs(), exists);
    };
    // One mebibyte, 1 << 20 bytes, so that the size check below can tell a complete copy from a
    // partial one.
    const auto result = SafeWrite::write(
        docs(), naming, [](const fs::path& file) { std::ofstream(file) << std::string(1 << 20, 'x'); });

    EXPECT_EQ(result, docs() / "Big.bin");
    EXPECT_EQ(fs::file_size(result), 1u << 20);
    EXPECT_EQ(namesIn(docs()), std::vector<std::string>{"Big.bin"});
    // The second proposal was made with the complete copy already under a hidden name.
    ASSERT_EQ(seenWhileMoving.size(), 1u);
    EXPECT_TRUE(seenWhileMoving[0].starts_with(".")) << seenWhileMoving[0];
    EXPECT_TRUE(namesIn(otherVolume).empty() || namesIn(otherVolume) == std::vector<std::string>{"cache"});
    EXPECT_TRUE(namesIn(otherVolume / "cache" / "Kestrin" / "Scratch").empty());
    // This folder lies outside dir_, so nothing else removes it.
    fs::remove_all(otherVolume);
}

}  // namespace
