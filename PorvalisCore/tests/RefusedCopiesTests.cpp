#include "PorvalisCore/Installed/RefusedCopies.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "tests/support/AsNobody.h"
#include "tests/support/TempDir.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;

const platform::Logger testLog("com.quellmark.kestrin.porvalis.tests", "refused");

nlohmann::json fileOf(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

void write(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// A stored entry is read only when it is three integers in range; anything else, a float or a
// number too long for 64 bits among them, is one this version cannot read: kept as it is, written
// back with what is added, never cast to fit.
TEST(RefusedCopies, ReadsOnlyIntegersInRangeAndKeepsTheRestAsItIs) {
    const support::TempDir dir;
    const CopyIdentity added{{9, 9, 9}};
    const struct {
        const char* name;
        const char* entry;
        bool readable;
    } cases[] = {
        {"three integers", "[2049, 131, 1765000000123456789]", true},
        {"no birth time", "[2049, 131, 0]", true},
        {"a float", "[2049, 131.5, 0]", false},
        {"a number too long for 64 bits", "[2049, 184467440737095516160, 0]", false},
        {"a negative inode", "[2049, -131, 0]", false},
        {"a birth time past the signed range", "[2049, 131, 9223372036854775808]", false},
        {"two numbers", "[2049, 131]", false},
        {"a text", "\"unreadable\"", false},
        {"the earlier form", R"({"bundle": [2049, 131, 0], "program": [2049, 132, 0]})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.path() / (std::string(c.name) + ".json");
        const auto entry = nlohmann::json::parse(c.entry);
        write(file, "[" + std::string(c.entry) + "]");
        RefusedCopies memory(file, {}, testLog);
        if (c.readable) {
            const auto read = CopyIdentity::read(entry);
            ASSERT_TRUE(read);
            EXPECT_TRUE(memory.contains(*read));
        }
        memory.remember(added);
        const auto kept = fileOf(file);
        // What cannot be read comes first, then the copies in their order.
        EXPECT_EQ(kept, c.readable ? nlohmann::json::array({added.stored(), entry})
                                   : nlohmann::json::array({entry, added.stored()}))
            << kept.dump();
        EXPECT_TRUE(RefusedCopies(file, {}, testLog).contains(added));
    }
}

// The copies an earlier version kept in the settings stay refused, by their bundle folder: read
// once, with what it could not read kept as it was, then dropped from the settings.
TEST(RefusedCopies, TakesTheEarlierSettingsOnceAndDropsThem) {
    const support::TempDir dir;
    const auto file = dir.path() / "refused-copies.json";
    const auto earlier = nlohmann::json::parse(
        R"([{"bundle": [2049, 131, 7], "program": [2049, 132, 8]}, "unreadable", {"bundle": [1.5, 2, 3]}])");
    int reads = 0;
    int drops = 0;
    const RefusedCopies::Earlier settings{[&] {
                                              ++reads;
                                              return drops == 0 ? std::optional(earlier) : std::nullopt;
                                          },
                                          [&] { ++drops; }};
    RefusedCopies memory(file, settings, testLog);
    EXPECT_TRUE(memory.contains({{2049, 131, 7}}));
    EXPECT_FALSE(memory.contains({{2049, 132, 8}}));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(fileOf(file),
              nlohmann::json::parse(R"(["unreadable", {"bundle": [1.5, 2, 3]}, [2049, 131, 7]])"));

    RefusedCopies again(file, settings, testLog);
    EXPECT_TRUE(again.contains({{2049, 131, 7}}));
    EXPECT_EQ(drops, 1);
}

// Forgetting, for a folder the hub has just put in place, lets go of that identity alone, also for
// the next launch.
TEST(RefusedCopies, ForgetsOnlyTheFolderPutInPlace) {
    const support::TempDir dir;
    const auto file = dir.path() / "refused-copies.json";
    const CopyIdentity reused{{2049, 131, 0}};
    const CopyIdentity other{{2049, 140, 0}};
    {
        RefusedCopies memory(file, {}, testLog);
        memory.remember(reused);
        memory.remember(other);
        memory.forget(reused);
        EXPECT_FALSE(memory.contains(reused));
    }
    RefusedCopies next(file, {}, testLog);
    EXPECT_FALSE(next.contains(reused));
    EXPECT_TRUE(next.contains(other));
}

// Runs `work` as a user whom a file's modes can refuse (root reads any file): in a child process as
// nobody, who is given `folder`, when the test runs as root, else here. True when `work` was.
bool asOneTheModesBind(const fs::path& folder, const std::function<bool()>& work) {
    if (::geteuid() != 0) return work();
    constexpr uid_t nobody = 65534;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (::lchown(entry.path().c_str(), nobody, nobody) != 0) return false;
    }
    return ::chown(folder.c_str(), nobody, nobody) == 0 && support::asNobody(work);
}

// A memory that exists and cannot be read (EACCES here, EIO alike) is never written over: what is
// refused meanwhile holds in this run, the file is read again at the next look, and once it reads,
// what was remembered meanwhile joins what it held.
TEST(RefusedCopies, AMemoryThatCannotBeReadIsNeverWrittenOver) {
    const support::TempDir dir;
    const auto file = dir.path() / "refused-copies.json";
    const CopyIdentity before{{2049, 131, 7}};
    const CopyIdentity added{{9, 9, 9}};
    write(file, nlohmann::json::array({before.stored()}).dump());
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::replace);
    const auto identity = [&] {
        struct stat status {};
        ::stat(file.c_str(), &status);
        return std::make_pair(status.st_ino, status.st_size);
    };
    const auto unchanged = identity();
    EXPECT_TRUE(asOneTheModesBind(dir.path(), [&] {
        RefusedCopies memory(file, {}, testLog);
        memory.remember(added);
        if (identity() != unchanged || !memory.contains(added)) return false;
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        return memory.contains(before) && memory.contains(added);
    }));
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    EXPECT_EQ(fileOf(file), nlohmann::json::array({added.stored(), before.stored()}));
}

}  // namespace
}  // namespace porvalis
