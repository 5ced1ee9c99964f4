#include "Platform/Workspace/SteppedPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::steppedPath;

// Links are followed as the kernel follows them (`..` from where a link led), and where a name is
// missing, a file is taken for a folder or links loop, the rest is appended as given.
TEST(SteppedPath, ResolvesAsTheKernelDoesAndAppendsWhatItCannotReach) {
    const support::TempDir temp;
    const auto top = fs::canonical(temp.path());
    fs::create_directories(top / "real/inner");
    fs::create_directories(top / "other");
    fs::create_directory_symlink(top / "real/inner", top / "absolute");
    fs::create_directory_symlink("real/inner", top / "relative");
    fs::create_symlink("loop", top / "loop");
    { std::ofstream(top / "file") << "x"; }
    const auto never = [](const fs::path&) { return true; };
    const struct {
        const char* name;
        fs::path path;
        fs::path expect;
    } cases[] = {
        {"a folder", top / "real/inner", top / "real/inner"},
        {"an absolute link", top / "absolute", top / "real/inner"},
        {"a relative link, then .. from where it led", top / "relative/../../other", top / "other"},
        {"dots and repeated slashes", top / "real/./inner//", top / "real/inner"},
        {"a missing name", top / "absolute/missing/deeper", top / "real/inner/missing/deeper"},
        {"a file taken for a folder", top / "file/inner", top / "file/inner"},
        {"links that loop", top / "loop/inner", top / "loop/inner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(steppedPath(c.path, never), c.expect);
    }
}

// Each folder is told, links resolved, before anything is asked in it, and the place last; a refusal
// stops the steps there.
TEST(SteppedPath, TellsEachFolderBeforeItsLookUpAndStopsWhenRefused) {
    const support::TempDir temp;
    const auto top = fs::canonical(temp.path());
    fs::create_directories(top / "share/Foo.app");
    fs::create_directory_symlink(top / "share", top / "Applications");
    std::vector<fs::path> told;
    const auto place = steppedPath(top / "Applications/Foo.app", [&](const fs::path& reached) {
        told.push_back(reached);
        return true;
    });
    EXPECT_EQ(place, top / "share/Foo.app");
    ASSERT_GE(told.size(), 3u);
    EXPECT_EQ(told[told.size() - 3], top);
    EXPECT_EQ(told[told.size() - 2], top / "share");
    EXPECT_EQ(told.back(), top / "share/Foo.app");

    told.clear();
    EXPECT_EQ(steppedPath(top / "Applications/Foo.app",
                          [&](const fs::path& reached) {
                              told.push_back(reached);
                              return reached != top / "share";
                          }),
              std::nullopt);
    EXPECT_EQ(told.back(), top / "share");
}

}  // namespace
