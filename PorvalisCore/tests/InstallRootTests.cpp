#include "PorvalisCore/Installed/InstallRoot.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using porvalis::InstallRoot;

TEST(InstallRoot, WritableFolderOrMissingFolderInAWritableParent) {
    support::TempDir dir;
    fs::create_directory(dir.path() / "Applications");
    std::ofstream(dir.path() / "file") << "x";
    const struct {
        const char* name;
        fs::path folder;
        bool writable;
    } cases[] = {
        {"existing folder", dir.path() / "Applications", true},
        {"regular file", dir.path() / "file", false},
        {"missing folder, writable parent", dir.path() / "Missing", true},
        {"missing folder in a missing parent", dir.path() / "Missing" / "Applications", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InstallRoot::isWritable(c.folder), c.writable);
    }
}

TEST(InstallRoot, ChoosesTheOverrideThenTheWritableSystemFolder) {
    const fs::path system = "/sys-root", user = "/home/ann/Applications";
    std::vector<fs::path> asked;
    const auto writable = [&](bool answer) {
        return [&asked, answer](const fs::path& folder) {
            asked.push_back(folder);
            return answer;
        };
    };
    EXPECT_EQ(InstallRoot::choose(fs::path("/elsewhere"), system, user, writable(true)), "/elsewhere");
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(InstallRoot::choose(std::nullopt, system, user, writable(true)), system);
    EXPECT_EQ(InstallRoot::choose(std::nullopt, system, user, writable(false)), user);
    EXPECT_EQ(asked, (std::vector<fs::path>{system, system}));

    EXPECT_EQ(InstallRoot::system(), "/Applications");
    EXPECT_EQ(InstallRoot::user().filename(), "Applications");
}

}  // namespace
