#include "PorvalisCore/Installed/OtherCopies.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using porvalis::InstalledCopy;
using porvalis::OtherCopies;

TEST(OtherCopies, EligibleOutsideLibraryFoldersAndOtherBundles) {
    const struct {
        const char* path;
        bool eligible;
    } cases[] = {
        {"/Users/ann/Library/Application Support/X/Foo.app", false},
        {"/Applications/Big.app/Contents/Tools/Foo.app", false},
        {"/Users/ann/Downloads/Foo.app", true},
        {"/Users/ann/library/Foo.app", true},
        {"//Users//ann/Downloads/Foo.app/", true},
        {"/home/ann/.local/share/Library/Foo.app", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(OtherCopies::isEligible(c.path), c.eligible);
    }
}

TEST(OtherCopies, OffersEligibleOursCopiesOtherThanThePrimaryThatDoNotRun) {
    support::TempDir dir;
    const auto root = dir.path() / "Applications";
    fs::create_directories(root / "Foo.app");
    fs::create_directory_symlink(root, dir.path() / "Link");
    const InstalledCopy primary{root / "Foo.app", "1.0", "10", false};
    const InstalledCopy throughLink{dir.path() / "Link" / "Foo.app", "1.0", "10", false};
    const InstalledCopy downloads{dir.path() / "Downloads" / "Foo.app", "1.0", "9", false};
    const InstalledCopy running{dir.path() / "Desktop" / "Foo.app", "1.0", "9", true};
    const InstalledCopy library{dir.path() / "Library" / "Foo.app", "1.0", "9", false};
    const InstalledCopy stranger{dir.path() / "Stranger" / "Foo.app", "1.0", "9", false};
    const std::vector<InstalledCopy> all{primary, throughLink, downloads, running, library, stranger};

    std::vector<fs::path> asked;
    const auto ours = [&](const fs::path& url) {
        asked.push_back(url);
        return url.parent_path().filename() != "Stranger";
    };
    EXPECT_EQ(OtherCopies::find(all, primary, OtherCopies::isEligible, ours),
              std::vector<InstalledCopy>{downloads});
    // Copies that are not eligible are never checked for their signature.
    EXPECT_EQ(asked, (std::vector<fs::path>{downloads.url, stranger.url}));

    EXPECT_TRUE(OtherCopies::find(all, std::nullopt, OtherCopies::isEligible, ours).empty());
}

}  // namespace
