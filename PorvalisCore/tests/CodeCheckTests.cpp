/*
 * Seals sample bundles in many ways and checks what CodeCheck says of each. In the main table a
 * sample is built, changed and sealed by its case, then put to verify, isOurs, isOurTeam and
 * holdsSeal, so the answers can be compared on one and the same bundle. The signing identities are
 * made once for the suite and installed again before each test, while the bundles live in a folder
 * of the single test. The last tests need no identities: they pin the requirement text, the
 * failure texts and the handling of a requirement that can't be parsed.
 */
#include "PorvalisCore/Installer/CodeCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "Platform/CodeSigning/Seal.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"

namespace {

namespace fs = std::filesystem;
using porvalis::CodeCheck;
using Failure = CodeCheck::Failure;

const std::string appId = "com.quellmark.kestrin.sample";

class CodeCheckTest : public ::testing::Test {
protected:
    // The folder has to exist first, since the identities are made in it. The team comes from
    // CodeCheck itself, so the identities of our team keep matching if that constant changes.
    static void SetUpTestSuite() {
        folder_ = new support::TempDir;
        signing_ = new support::TestSigning(folder_->path(), std::string(CodeCheck::team));
    }
    static void TearDownTestSuite() {
        // Deleted in reverse order, so the folder outlives the identities that were made in it.
        delete signing_;
        delete folder_;
    }
    void SetUp() override { signing_->install(); }

    static const support::TestSigning& signing() { return *signing_; }

    // A sample app with a resource and a nested framework, both sealed.
    fs::path sample(const std::string& name, const std::string& identifier = appId) {
        const auto app = dir_.path() / (name + ".app");
        support::makeApp(app, identifier, {{"Contents/Resources/notes.txt", "hello"}});
        const auto framework = app / "Contents/Frameworks/Kit.framework";
        support::makeApp(framework, "com.quellmark.kit");
        // Only the framework is sealed here. The app itself stays unsigned, so that each case can
        // put its own seal on it, or none.
        platform::sealBundle(framework, "com.quellmark.kit", {}, signing().developerID());
        return app;
    }

    support::TempDir dir_;

private:
    static inline support::TempDir* folder_ = nullptr;
    static inline support::TestSigning* signing_ = nullptr;
};

// The entitlement that lets a debugger attach to the app. It is given a value, not just present or
// absent, because false must count as not debuggable.
platform::PropertyList::Dictionary getTaskAllow(bool value) {
    return {{"com.apple.security.get-task-allow", {value}}};
}

// Without an identity the seal is ad hoc: it holds an identifier but no team. Sealing again
// replaces the earlier seal, entitlements included.
void seal(const fs::path& app, const std::optional<platform::SigningIdentity>& identity,
          const platform::PropertyList::Dictionary& entitlements = {},
          const std::string& identifier = appId) {
    platform::sealBundle(app, identifier, entitlements, identity);
}

// Seals the sample's framework and then the app with the same identity, as one team builds both.
void sealWithFramework(const fs::path& app, const std::optional<platform::SigningIdentity>& identity) {
    // The framework goes first: sealed after the app, it would change files that the app's seal
    // already covers.
    platform::sealBundle(app / "Contents/Frameworks/Kit.framework", "com.quellmark.kit", {}, identity);
    seal(app, identity);
}

// Turns the outcome into a value the table can compare: nothing means accepted. Exceptions other
// than Failure pass through and fail the test.
std::optional<Failure> verifyResult(const fs::path& app, const std::string& identifier) {
    try {
        CodeCheck::verify(app, identifier, CodeCheck::Policy::release);
        return std::nullopt;
    } catch (const Failure& failure) {
        return failure;
    }
}

// The cases also fix which failure is told when several apply: a wrong identifier before
// get-task-allow, get-task-allow before missing notarization, and a certificate that is no
// Developer ID before missing notarization.
TEST_F(CodeCheckTest, EveryCheckAgreesWithTheSealOfEachSample) {
    const auto& s = signing();
    const auto developerID = [&](const fs::path& app) { seal(app, s.developerID()); };
    // Sealing must come first, as a notarization counts for one particular seal; the case with an
    // earlier seal shows what happens otherwise.
    const auto notarized = [&](const fs::path& app) {
        developerID(app);
        platform::notarizeBundle(app, s.notary());
    };
    const auto invalid = Failure::invalid("");
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::optional<Failure> verify;  // an invalid failure matches any detail
        // What isOurs should say: the seal is intact and the team and identifier fit. It stays
        // true for a development certificate, a debuggable app and one that is not notarized, all
        // of which verify refuses.
        bool ours;
        // What isOurTeam should say. It asks about the signer, not the files, so it stays true for
        // a tampered bundle or another identifier, yet is false for our development certificate.
        bool ourTeam;
        std::string expected = appId;
    } cases[] = {
        {"Developer ID and notarized", notarized, std::nullopt, true, true},
        {"unsigned", [](const fs::path&) {}, Failure::unsignedCode(), false, false},
        {"no static code", [](const fs::path& app) { fs::remove_all(app); }, Failure::unsignedCode(), false,
         false},
        {"ad hoc", [](const fs::path& app) { seal(app, std::nullopt); }, Failure::notOurTeam(std::nullopt),
         false, false},
        {"other team", [&](const fs::path& app) { sealWithFramework(app, s.otherTeam()); },
         Failure::notOurTeam(support::TestSigning::otherTeamIdentifier), false, false},
        {"our seal around an ad-hoc framework",
         [&](const fs::path& app) {
             // Done before the app is sealed, so the outer seal matches the files and the fault
             // lies in the nested code alone.
             platform::sealBundle(app / "Contents/Frameworks/Kit.framework", "com.quellmark.kit", {},
                                  std::nullopt);
             notarized(app);
         },
         invalid, false, true},
        {"wrong identifier, before the entitlement test",
         [&](const fs::path& app) { seal(app, s.developerID(), getTaskAllow(true), "com.quellmark.other"); },
         Failure::wrongIdentifier("com.quellmark.other"), false, true},
        {"get-task-allow true", [&](const fs::path& app) { seal(app, s.developerID(), getTaskAllow(true)); },
         Failure::debuggable(), true, true},
        {"get-task-allow false goes on to Developer ID",
         [&](const fs::path& app) { seal(app, s.development(), getTaskAllow(false)); },
         Failure::notDeveloperID(), true, false},
        {"not Developer ID though notarized",
         [&](const fs::path& app) {
             seal(app, s.development());
             platform::notarizeBundle(app, s.notary());
         },
         Failure::notDeveloperID(), true, false},
        {"Developer ID, not notarized", developerID, Failure::notNotarized(), true, true},
        {"notarized by the developer's own key",
         [&](const fs::path& app) {
             developerID(app);
             platform::notarizeBundle(app, s.developerID());
         },
         Failure::notNotarized(), true, true},
        {"notarization of an earlier seal",
         [&](const fs::path& app) {
             notarized(app);
             const auto earlier = app / "Contents/_CodeSignature/Notarization";
             // Kept outside the bundle, so that it is no part of the seal. copy_file throws if its
             // target exists, so copying back works only because the new seal has dropped the old
             // notarization.
             const auto kept = app.parent_path() / "kept";
             fs::copy_file(earlier, kept);
             support::write(app / "Contents/Resources/notes.txt", "changed");
             developerID(app);
             fs::copy_file(kept, earlier);
         },
         Failure::notNotarized(), true, true},
        {"tampered file",
         [&](const fs::path& app) {
             notarized(app);
             // Same length as "hello", so a check of file sizes alone would miss the change.
             support::write(app / "Contents/Resources/notes.txt", "hellO");
         },
         invalid, false, true},
        {"added file",
         [&](const fs::path& app) {
             notarized(app);
             support::write(app / "Contents/Resources/extra.txt", "x");
         },
         invalid, false, true},
        {"removed file",
         [&](const fs::path& app) {
             notarized(app);
             fs::remove(app / "Contents/Resources/notes.txt");
         },
         invalid, false, true},
        {"tampered nested bundle, outer seal renewed",
         [&](const fs::path& app) {
             // Breaks the framework's own seal, then seals the app over it: the outer seal fits
             // the files, and only a check of the nested bundle finds the damage.
             support::write(app / "Contents/Frameworks/Kit.framework/Contents/Info.plist", "<plist/>");
             notarized(app);
         },
         invalid, false, true},
        {"symbolic link out of the bundle",
         [&](const fs::path& app) {
             // From Contents/Resources, three steps up lead to the folder that holds the app, so
             // the link ends beside the bundle. It is made before sealing, so it can't be refused
             // as a file added later.
             fs::create_symlink("../../../outside", app / "Contents/Resources/link");
             notarized(app);
         },
         invalid, false, true},
        {"chain to no anchor",
         [&](const fs::path& app) {
             seal(app, s.untrusted());
             platform::notarizeBundle(app, s.notary());
         },
         invalid, false, false},
        {"identifier holding a quotation mark",
         [&](const fs::path& app) {
             // Between the quotation marks of a requirement this reads as two clauses, identifier
             // "com.x" and identifier "com.x". The app carries exactly the expected identifier, so
             // wrongIdentifier is not raised, but the Developer ID step still turns it down.
             seal(app, s.developerID(), {}, "com.x\" and identifier \"com.x");
             platform::notarizeBundle(app, s.notary());
         },
         Failure::notDeveloperID(), false, true, "com.x\" and identifier \"com.x"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh bundle for each case, numbered so that no case finds files or seals of another.
        const auto app = sample("Sample" + std::to_string(index++));
        c.make(app);
        const auto result = verifyResult(app, c.expected);
        if (c.verify && std::holds_alternative<Failure::Invalid>(c.verify->value)) {
            // ASSERT ends the whole test here, because the next line would read a failure that
            // isn't there.
            ASSERT_TRUE(result && std::holds_alternative<Failure::Invalid>(result->value));
            EXPECT_FALSE(std::get<Failure::Invalid>(result->value).detail.empty());
        } else {
            EXPECT_EQ(result, c.verify) << (result ? result->what() : "accepted");
        }
        EXPECT_EQ(CodeCheck::isOurs(app, c.expected), c.ours);
        EXPECT_EQ(CodeCheck::isOurTeam(app), c.ourTeam);
        // The whole seal as isOurs checks it, by the Developer ID that isOurTeam asks for.
        EXPECT_EQ(CodeCheck::holdsSeal(app, c.expected), c.ours && c.ourTeam);
    }
}

// An unsigned app or a missing one gives no signer rather than an exception, and another team's
// seal is read like our own. Sealed ad hoc, the app keeps its identifier but has no team.
TEST_F(CodeCheckTest, SignerAndDebuggableReadTheSealWithoutFailing) {
    const auto app = sample("Read");
    EXPECT_EQ(CodeCheck::signer(app), std::nullopt);
    EXPECT_FALSE(CodeCheck::isDebuggable(app));
    seal(app, signing().otherTeam(), getTaskAllow(true));
    EXPECT_EQ(CodeCheck::signer(app),
              (CodeCheck::Signer{appId, std::string(support::TestSigning::otherTeamIdentifier)}));
    EXPECT_TRUE(CodeCheck::isDebuggable(app));
    seal(app, std::nullopt);
    EXPECT_EQ(CodeCheck::signer(app), (CodeCheck::Signer{appId, std::nullopt}));
    EXPECT_EQ(CodeCheck::signer(dir_.path() / "Missing.app"), std::nullopt);
}

TEST(CodeCheckRequirement, NotarizationAddsOnlyItsClause) {
    // The full text is pinned because it is parsed as a language of its own. The notarized form
    // must be this text plus one clause, so both forms ask the same of the certificate.
    const auto developerID = CodeCheck::requirement("com.a", false);
    EXPECT_EQ(developerID,
              "anchor apple generic and identifier \"com.a\" and certificate leaf[subject.OU] = \"" +
                  std::string(CodeCheck::team) +
                  "\" and certificate 1[field.1.2.840.113635.100.6.2.6] exists and certificate "
                  "leaf[field.1.2.840.113635.100.6.1.13] exists");
    EXPECT_EQ(CodeCheck::requirement("com.a", true), developerID + " and notarized");
}

TEST(CodeCheckFailure, TextsNameTheCaseAndPayload) {
    // A payload stands in parentheses after the case, and notOurTeam without a team drops them.
    const struct {
        Failure failure;
        const char* text;
    } cases[] = {
        {Failure::invalid("bad requirement"), "invalid(bad requirement)"},
        {Failure::notOurTeam("ABCDE12345"), "notOurTeam(ABCDE12345)"},
        {Failure::notOurTeam(std::nullopt), "notOurTeam"},
        {Failure::wrongIdentifier("com.b"), "wrongIdentifier(com.b)"},
        {Failure::unsignedCode(), "unsigned"},
        {Failure::notNotarized(), "notNotarized"},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.failure.what(), c.text);
    EXPECT_NE(Failure::notOurTeam(std::nullopt), Failure::notOurTeam("ABCDE12345"));
}

TEST(CodeCheckCheck, UnparsableRequirementIsBadRequirement) {
    support::TempDir dir;
    const auto code = platform::StaticCode::createWithPath(dir.path());
    ASSERT_TRUE(code);
    try {
        // The folder holds no signed code either, yet the failure names the requirement, so a text
        // that can't be parsed is told ahead of a missing seal.
        CodeCheck::check(*code, 0, "identifier \"unterminated");
        FAIL() << "accepted";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure, Failure::invalid("bad requirement"));
    }
}

}  // namespace
