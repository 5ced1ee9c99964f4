/*
 * Checks how one copy is picked from several of the same app, and how a copy names the folder that
 * holds it. The pick goes by the root recorded in each copy, then by build number, then by list
 * order.
 */
#include "PorvalisCore/Installed/InstalledCopy.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using porvalis::InstalledCopy;

// Leaves root unset, so a copy made here counts as found outside the root until a test sets it.
InstalledCopy copyAt(const fs::path& url, const std::string& build) {
    return {url, "1.0", build, false};
}

TEST(InstalledCopy, PrimaryPrefersTheRootThenTheHighestBuild) {
    const fs::path root = "/home/ann/Applications", link = "/home/ann/RootLink";
    auto inRoot = copyAt(root / "Foo.app", "9");
    inRoot.root = root;
    // Found through a link, the copy names the root as the scan was given it.
    auto throughLink = copyAt("/home/ann/Apps/Foo.app", "9");
    throughLink.root = link;
    const auto downloads9 = copyAt("/home/ann/Downloads/Foo.app", "9");
    // Compared as text, "10" would sort before "9" and the Downloads copy would win.
    const auto desktop10 = copyAt("/home/ann/Desktop/Foo.app", "10");
    const auto other10 = copyAt("/home/ann/Other/Foo.app", "10");

    const struct {
        const char* name;
        std::vector<InstalledCopy> copies;
        fs::path root;
        std::optional<InstalledCopy> primary;
    } cases[] = {
        {"root wins over a higher build", {desktop10, inRoot}, root, inRoot},
        {"root given through a link", {desktop10, throughLink}, link, throughLink},
        {"lying in the folder is not being found in the root", {desktop10, copyAt(root / "Foo.app", "9")}, root,
         desktop10},
        {"builds compare as numbers", {downloads9, desktop10}, root, desktop10},
        {"equal builds keep the first", {desktop10, other10}, root, desktop10},
        {"no copies", {}, root, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InstalledCopy::primary(c.copies, c.root), c.primary);
    }
}

TEST(InstalledCopy, FolderNameIsTheHoldingFolder) {
    EXPECT_EQ(copyAt("/home/ann/Downloads/Foo.app", "1").folderName(), "Downloads");
    // With the trailing slash, parent_path() alone gives "/Applications/Foo.app", so taking its
    // last name would yield "Foo.app" instead of "Applications".
    EXPECT_EQ(copyAt("/Applications/Foo.app/", "1").folderName(), "Applications");
}

}  // namespace
