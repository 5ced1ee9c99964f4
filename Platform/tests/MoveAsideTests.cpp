/*
 * Checks that moveAside renames a file within its folder to a name built from a prefix, a time
 * stamp and a suffix, and returns the new path. The tests pass a fixed moment, so the expected
 * names can be written out in full. They work on real files in a temporary folder and cover names
 * already taken, the zone of the stamp and a missing source.
 */
#include "Platform/Files/MoveAside.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::AsideName;

// 2026-12-13 10:40:05 UTC.
const auto moment = std::chrono::sys_days(std::chrono::year{2026} / 12 / 13) + std::chrono::hours(10) +
                    std::chrono::minutes(40) + std::chrono::seconds(5);

void write(const fs::path& file, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // caller moves the file.
    std::ofstream(file, std::ios::binary) << text;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Sets TZ for one test and puts the previous value back.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        env_.emplace().set("TZ", zone);
        ::tzset();
    }
    ~ScopedZone() {
        // The variable must be restored before tzset, which rereads TZ. Left to the member's own
        // destruction, it would change only after this body, and the C library would keep the
        // test's zone.
        env_.reset();
        ::tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    std::optional<support::ScopedEnv> env_;
};

// Several files moved aside in one second each keep their bytes under their own number, and
// whatever already holds a candidate name (a file, a folder, a symbolic link) stays as it was.
TEST(MoveAside, NumbersTakenNamesAndNeverReplaces) {
    support::TempDir dir;
    const AsideName name{"d.json.corrupt-", "%Y%m%dT%H%M%SZ", AsideName::Zone::utc, ""};
    const auto file = dir.path() / "d.json";
    const std::string base = "d.json.corrupt-20261213T104005Z";
    fs::create_directory(dir.path() / (base + "-3"));
    // The link's target does not exist, so a test for existence that follows links would take this
    // name for free.
    fs::create_symlink("elsewhere", dir.path() / (base + "-4"));

    // The first file gets the plain name and numbering starts at 2. The third finds the plain
    // name, -2, -3 and -4 taken and ends at -5.
    const std::vector<std::string> expected = {base, base + "-2", base + "-5"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        // The previous round moved the file away, so each round writes a new one, with text that
        // shows later which copy landed where.
        write(file, "copy " + std::to_string(i));
        EXPECT_EQ(platform::moveAside(file, name, moment), dir.path() / expected[i]);
        EXPECT_FALSE(fs::exists(file));
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(contents(dir.path() / expected[i]), "copy " + std::to_string(i));
    }
    EXPECT_TRUE(fs::is_directory(dir.path() / (base + "-3")));
    EXPECT_TRUE(fs::is_empty(dir.path() / (base + "-3")));
    EXPECT_EQ(fs::read_symlink(dir.path() / (base + "-4")), "elsewhere");
}

TEST(MoveAside, StampsInTheNamedZone) {
    support::TempDir dir;
    // POSIX zone strings count hours west of UTC as positive, hence the minus sign: 10:40:05 UTC
    // becomes 12:40:05 local time.
    const ScopedZone zone("XST-2");  // two hours ahead of UTC
    const auto file = dir.path() / "settings.json";
    const struct {
        AsideName::Zone zone;
        const char* expect;
    } cases[] = {
        {AsideName::Zone::utc, "settings.unreadable-20261213-104005.json"},
        {AsideName::Zone::local, "settings.unreadable-20261213-124005.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expect);
        write(file, "{");
        const AsideName name{"settings.unreadable-", "%Y%m%d-%H%M%S", c.zone, ".json"};
        EXPECT_EQ(platform::moveAside(file, name, moment), dir.path() / c.expect);
    }
}

TEST(MoveAside, AMissingFileFailsWithoutMakingAnything) {
    support::TempDir dir;
    const AsideName name{"gone.", "%Y", AsideName::Zone::utc, ""};
    try {
        platform::moveAside(dir.path() / "gone", name, moment);
        ADD_FAILURE() << "moved a missing file";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), ENOENT);
    }
    // The failed move must leave no placeholder under the target name.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
