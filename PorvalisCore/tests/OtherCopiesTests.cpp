#include "PorvalisCore/Installed/OtherCopies.h"

#include <gtest/gtest.h>

#include <chrono>

#include "Platform/CodeSigning/Seal.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "tests/support/Eventually.h"
#include "tests/support/HungMount.h"
#include "tests/support/SampleApp.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"

namespace {

namespace fs = std::filesystem;
using porvalis::CodeCheck;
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

// A copy kept from the last scan whose place did not answer is neither read nor offered.
TEST(OtherCopies, OffersEligibleOursReachableCopiesOtherThanThePrimaryThatDoNotRun) {
    support::TempDir dir;
    const auto root = dir.path() / "Applications";
    const InstalledCopy primary{root / "Foo.app", "1.0", "10", false};
    InstalledCopy silent{dir.path() / "Share" / "Foo.app", "1.0", "10", false};
    silent.answers = false;
    const InstalledCopy downloads{dir.path() / "Downloads" / "Foo.app", "1.0", "9", false};
    const InstalledCopy running{dir.path() / "Desktop" / "Foo.app", "1.0", "9", true};
    const InstalledCopy library{dir.path() / "Library" / "Foo.app", "1.0", "9", false};
    const InstalledCopy stranger{dir.path() / "Stranger" / "Foo.app", "1.0", "9", false};
    const std::vector<InstalledCopy> all{primary, silent, downloads, running, library, stranger};

    std::vector<fs::path> asked;
    const auto ours = [&](const fs::path& url) {
        asked.push_back(url);
        return url.parent_path().filename() != "Stranger";
    };
    EXPECT_EQ(OtherCopies::find(all, primary, OtherCopies::isEligible, ours),
              std::vector<InstalledCopy>{downloads});
    // Copies that are not eligible or do not answer are never checked for their signature.
    EXPECT_EQ(asked, (std::vector<fs::path>{downloads.url, stranger.url}));

    EXPECT_TRUE(OtherCopies::find(all, std::nullopt, OtherCopies::isEligible, ours).empty());
}

// The application's ours-test: any app sealed by the maker's team, whatever its identifier.
TEST(OtherCopies, OffersOnlyCopiesSealedByTheMakersTeam) {
    support::TempDir dir;
    const support::TestSigning signing(dir.path() / "ca", std::string(CodeCheck::team));
    signing.install();
    const auto sample = [&](const std::string& folder, const std::string& id,
                            const std::optional<platform::SigningIdentity>& identity) {
        const auto app = dir.path() / folder / "Foo.app";
        support::writeSampleApp(app, id);
        if (identity) platform::sealBundle(app, id, {}, *identity);
        return InstalledCopy{app, "1.0", "1", false};
    };
    const auto primary = sample("Applications", "com.example.foo", signing.developerID());
    const auto ours = sample("Downloads", "com.example.foo", signing.developerID());
    const auto renamed = sample("Desktop", "com.example.renamed", signing.developerID());
    const auto otherTeam = sample("Other", "com.example.foo", signing.otherTeam());
    const auto unsealed = sample("Unsealed", "com.example.foo", std::nullopt);

    EXPECT_EQ(OtherCopies::find({primary, ours, renamed, otherTeam, unsealed}, primary,
                                OtherCopies::isEligible, OtherCopies::ourTeam()),
              (std::vector<InstalledCopy>{ours, renamed}));
}

// The team check hashes the whole copy: one in a mount that does not answer (a network mount whose
// server went away) holds it for one bound, and is not offered.
TEST(OtherCopies, TheTeamCheckOfACopyThatDoesNotAnswerEndsAtItsBound) {
    support::HungMount mount;
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    support::TempDir dir;
    const InstalledCopy primary{dir.path() / "Applications" / "Foo.app", "1.0", "1", false};
    const InstalledCopy held{mount.path() / "Foo.app", "1.0", "1", false};
    const auto ours = OtherCopies::ourTeam(
        platform::PlaceReader(platform::PlaceReader::disk(), std::chrono::milliseconds(200)));
    EXPECT_TRUE(OtherCopies::find({primary, held}, primary, OtherCopies::isEligible, ours).empty());
    // The check gave up at its bound; its read reaches the mount on a busy machine only later.
    EXPECT_TRUE(support::eventually([&] { return !mount.held().empty(); })) << "the check read the copy";
}

}  // namespace
