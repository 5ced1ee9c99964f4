/*
 * Checks which bundles the update validator lets take the place of an installed app. The tests
 * build both apps in a temporary folder, open the installed one as the host and call validate,
 * which returns quietly to accept and throws SUError to refuse. They go from identifier, build and
 * executable, through signers supplied by a function, to real seals made with a test certificate
 * hierarchy that must be installed before it is relied on. A separate test covers picking the one
 * app out of a folder.
 */
#include <gtest/gtest.h>

#include <utility>

#include "Platform/CodeSigning/Seal.h"
#include "Platform/Sparkle/SUError.h"
#include "Platform/Sparkle/SUUpdateValidator.h"
#include "tests/support/Files.h"
#include "tests/support/SparkleSamples.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"

namespace {

namespace fs = std::filesystem;
using platform::SUCodeSigner;
using platform::SUError;
using namespace support::samples;

using Info = std::map<std::string, std::string>;

// An installed build 1 of com.example.tool and its update, build 2, side by side in `folder`.
std::pair<fs::path, fs::path> installedAndUpdate(const fs::path& folder) {
    // Identifier and builds are good here, so when 2 is the offered build a refusal can only come
    // from the seals or their signers.
    const auto installed = folder / "Installed.app", update = folder / "New.app";
    makeApp(installed, {{"CFBundleIdentifier", "com.example.tool"}, {"CFBundleVersion", "1"}});
    makeApp(update, {{"CFBundleIdentifier", "com.example.tool"}, {"CFBundleVersion", "2"}});
    return {installed, update};
}

// Puts a file where the signature belongs, which makes the app count as sealed. The content is no
// real signature, so the test using it passes its own signer function and nothing has to verify
// these bytes.
void seal(const fs::path& app) {
    support::write(app / "Contents" / "_CodeSignature" / "CodeSignature", "seal");
}

// Each bad row spoils one thing in an otherwise acceptable update, so the error code can be put
// down to that one thing. Neither app is sealed, which keeps signers out of the result.
TEST(SUUpdateValidator, RefusesEveryBundleThatIsNotTheOfferedNewerBuildOfTheSameApp) {
    const Info good{{"CFBundleIdentifier", "com.example.tool"}, {"CFBundleVersion", "2"}};
    const struct {
        const char* name;
        Info info;
        // Runs on the finished app just before validation; left empty where the metadata alone
        // decides the row.
        std::function<void(const fs::path&)> spoil;
        // No value means that validate must return without throwing.
        std::optional<std::int64_t> code;
        // The downgrade rows offer the very build the bundle holds. Were the offer left at 2, they
        // would be mismatches like the row with build 3, which ends in validation and not in
        // downgrade.
        const char* offered = "2";
    } cases[] = {
        {"the offered build", good, {}, std::nullopt},
        {"another identifier",
         {{"CFBundleIdentifier", "com.example.other"}, {"CFBundleVersion", "2"}},
         {},
         SUError::validation},
        {"no identifier", {{"CFBundleVersion", "2"}}, {}, SUError::validation},
        {"not the offered build",
         {{"CFBundleIdentifier", "com.example.tool"}, {"CFBundleVersion", "3"}},
         {},
         SUError::validation},
        {"the installed build",
         {{"CFBundleIdentifier", "com.example.tool"}, {"CFBundleVersion", "1.0"}},
         {},
         SUError::downgrade,
         "1.0"},
        {"an older build",
         {{"CFBundleIdentifier", "com.example.tool"}, {"CFBundleVersion", "0.9"}},
         {},
         SUError::downgrade,
         "0.9"},
        {"the installed build with another commit after a dash",
         {{"CFBundleIdentifier", "com.example.tool"}, {"CFBundleVersion", "1.0-335d3e2"}},
         {},
         SUError::downgrade,
         "1.0-335d3e2"},
        {"executable name with a path",
         {{"CFBundleIdentifier", "com.example.tool"},
          {"CFBundleVersion", "2"},
          {"CFBundleExecutable", "../App"}},
         {},
         SUError::validation},
        {"executable missing", good, [](const fs::path& app) { fs::remove(app / "Contents/MacOS/App"); },
         SUError::validation},
        {"executable is a link", good,
         [](const fs::path& app) {
             // The link leads to a program that does run, so a check that followed it would be
             // satisfied. The refusal has to come from looking at the link itself.
             fs::remove(app / "Contents/MacOS/App");
             fs::create_symlink("/bin/sh", app / "Contents/MacOS/App");
         },
         SUError::validation},
        {"executable not executable", good,
         [](const fs::path& app) { fs::permissions(app / "Contents/MacOS/App", fs::perms::owner_read); },
         SUError::validation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir dir;
        // The host is at 1.0 and an update must rank strictly above it. Thus 1.0-335d3e2 is
        // refused like 0.9: the text after the dash does not count, so it equals 1.0.
        makeApp(dir.path() / "Installed.app",
                {{"CFBundleIdentifier", "com.example.tool"}, {"CFBundleVersion", "1.0"}});
        const auto host = platform::Bundle::open(dir.path() / "Installed.app").value();
        const auto app = dir.path() / "New.app";
        makeApp(app, c.info);
        // Calling an empty std::function throws bad_function_call, which the handler below does
        // not catch, so rows without a change must skip the call.
        if (c.spoil) c.spoil(app);
        try {
            platform::SUUpdateValidator::validate(app, host, c.offered);
            // Reached only when validate did not throw, so a row that expects a code fails here.
            EXPECT_EQ(c.code, std::nullopt);
        } catch (const SUError& error) {
            // An empty optional equals no code, so a refusal of the good row fails here as well
            // and prints its message.
            EXPECT_EQ(c.code, error.code()) << error.message();
        }
    }
}

// The signer function answers with the signers named in the row, so the rule that compares host
// and update is tested without certificates. An empty signer stands for a seal that is missing or
// does not verify.
TEST(SUUpdateValidator, SealedHostNeedsTheSameTeamAndIdentifier) {
    const SUCodeSigner ours{"com.example.tool", "TEAM1"};
    // Going by the rows, the flags after identifier and team are Developer ID, notarized and
    // debuggable. The update may not fall behind the host: a Developer ID or notarized host needs
    // the same of its update, while an update that is notarized when the host is not passes. Two
    // ad hoc seals are refused although they are alike, because there is no team to match.
    const struct {
        const char* name;
        std::optional<SUCodeSigner> host;
        std::optional<SUCodeSigner> update;
        bool accepted;
    } cases[] = {
        {"same team and identifier", ours, ours, true},
        {"update unsealed or invalid", ours, std::nullopt, false},
        {"another team", ours, SUCodeSigner{"com.example.tool", "TEAM2"}, false},
        {"another signing identifier", ours, SUCodeSigner{"com.example.evil", "TEAM1"}, false},
        {"host seal does not verify", std::nullopt, ours, false},
        {"ad hoc seals, no team", SUCodeSigner{"com.example.tool", std::nullopt},
         SUCodeSigner{"com.example.tool", std::nullopt}, false},
        {"debuggable update", ours, SUCodeSigner{"com.example.tool", "TEAM1", false, false, true}, false},
        {"Developer ID host, update without", SUCodeSigner{"com.example.tool", "TEAM1", true}, ours, false},
        {"Developer ID host and update", SUCodeSigner{"com.example.tool", "TEAM1", true},
         SUCodeSigner{"com.example.tool", "TEAM1", true}, true},
        {"notarized host, update not", SUCodeSigner{"com.example.tool", "TEAM1", true, true},
         SUCodeSigner{"com.example.tool", "TEAM1", true}, false},
        {"host not notarized, update is", ours, SUCodeSigner{"com.example.tool", "TEAM1", true, true}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir dir;
        const auto [installed, app] = installedAndUpdate(dir.path());
        // Only the host gets the signature file. That makes an empty host signer mean a broken
        // seal, which is refused, and not an app that was never sealed.
        seal(installed);
        const auto host = platform::Bundle::open(installed).value();
        // Paths compare by their spelling, so the host's signer is returned only for the path the
        // host was opened with, and the update's signer for any other. The init capture gives the
        // structured binding a variable of its own, since not every compiler captures a binding
        // directly.
        const platform::SUUpdateValidator::ValidSigner signer = [&c, &installed =
                                                                         installed](const fs::path& path) {
            return path == installed ? c.host : c.update;
        };
        bool accepted = true;
        try {
            platform::SUUpdateValidator::validate(app, host, "2", signer);
        } catch (const SUError& error) {
            accepted = false;
            // Without this, a refusal for another cause, such as a downgrade, would pass for a
            // refusal of the signer.
            EXPECT_EQ(error.code(), SUError::validation);
        }
        EXPECT_EQ(accepted, c.accepted);
    }
}

// The call leaves signer and team at their defaults. With no seal on the host there is no signer
// to hold the update to, so identifier and build decide: 2 is above the host's 0.
TEST(SUUpdateValidator, UnsealedHostTakesAnUnsealedUpdate) {
    support::TempDir dir;
    makeApp(dir.path() / "Installed.app", {{"CFBundleIdentifier", "com.example.tool"}});  // build "0"
    makeApp(dir.path() / "New.app", {{"CFBundleIdentifier", "com.example.tool"}, {"CFBundleVersion", "2"}});
    const auto host = platform::Bundle::open(dir.path() / "Installed.app").value();
    EXPECT_NO_THROW(platform::SUUpdateValidator::validate(dir.path() / "New.app", host, "2"));
}

// With the maker's team given, a host without a seal takes only the maker's Developer ID build of
// it: an unsealed copy must not let anyone's build in.
TEST(SUUpdateValidator, UnsealedHostOfTheMakerNeedsTheMakersSeal) {
    support::TempDir dir;
    const support::TestSigning signing(dir.path() / "pki", "TEAMSEAL1");
    // Has to come before the cases, as the maker's own seal is accepted only once the test root is
    // trusted.
    signing.install();
    // Makes a function that seals an app later, when its row runs. Both arguments are captured by
    // value because the function outlives this call. An empty identity gives an ad hoc seal.
    const auto sealed = [](const char* identifier, std::optional<platform::SigningIdentity> identity) {
        return [identifier, identity](const fs::path& app) {
            platform::sealBundle(app, identifier, {}, identity);
        };
    };
    const struct {
        const char* name;
        std::function<void(const fs::path&)> seal;
        bool accepted;
    } cases[] = {
        {"unsealed update", [](const fs::path&) {}, false},
        {"sealed by another team", sealed("com.example.tool", signing.otherTeam()), false},
        {"sealed by the maker", sealed("com.example.tool", signing.developerID()), true},
        {"sealed by the maker with another identifier", sealed("com.example.other", signing.developerID()),
         false},
        {"sealed by the maker's development certificate", sealed("com.example.tool", signing.development()),
         false},
        {"sealed ad hoc", sealed("com.example.tool", std::nullopt), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir work;
        // The host stays unsealed in every row, so it has no signer to set the standard; the team
        // passed to validate below does that alone.
        const auto [installed, app] = installedAndUpdate(work.path());
        c.seal(app);
        const auto host = platform::Bundle::open(installed).value();
        const auto validate = [&app = app, &host] {
            // The signer is spelled out only because the team comes after it in the argument list.
            platform::SUUpdateValidator::validate(app, host, "2", platform::SUUpdateValidator::sealSigner,
                                                  "TEAMSEAL1");
        };
        if (c.accepted) {
            EXPECT_NO_THROW(validate());
        } else {
            try {
                validate();
                // ADD_FAILURE records the failure without throwing, so the handler below runs only
                // for what validate itself throws.
                ADD_FAILURE() << "accepted";
            } catch (const SUError& error) {
                EXPECT_EQ(error.code(), SUError::validation) << error.message();
            }
        }
    }
}

// Exactly one entry must be a real folder with an app's name. Other files beside it do no harm,
// while none or two leave no single answer and throw.
TEST(SUUpdateValidator, SingleAppMeansOneRealAppFolder) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool found;
    } cases[] = {
        {"one app and a readme",
         [](const fs::path& d) {
             fs::create_directories(d / "Tool.app");
             support::write(d / "README", "x");
         },
         true},
        {"two apps",
         [](const fs::path& d) {
             fs::create_directories(d / "Tool.app");
             fs::create_directories(d / "Other.app");
         },
         false},
        {"a linked app",
         [](const fs::path& d) {
             fs::create_directories(d / "real");
             // The target is a real folder, but its own name does not end in .app, so the link is
             // the only candidate and must not count.
             fs::create_directory_symlink(d / "real", d / "Tool.app");
         },
         false},
        {"a file named like an app", [](const fs::path& d) { support::write(d / "Tool.app", "x"); }, false},
        {"nothing", [](const fs::path&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir dir;
        c.make(dir.path());
        if (c.found) {
            EXPECT_EQ(platform::SUUpdateValidator::singleApp(dir.path()), dir.path() / "Tool.app");
        } else {
            EXPECT_THROW(platform::SUUpdateValidator::singleApp(dir.path()), SUError);
        }
    }
}

}  // namespace

namespace {

// The seal check on real seals: a test hierarchy whose team seals the installed app.
TEST(SUUpdateValidator, RealSealsOfTheSameTeamOnly) {
    // No signer function is passed here, so validate has to read and verify the seals on disk
    // itself.
    support::TempDir dir;
    const support::TestSigning signing(dir.path() / "pki", "TEAMSEAL1");
    signing.install();
    const auto sealed = [&](const char* identifier, const platform::SigningIdentity& identity,
                            platform::PropertyList::Dictionary entitlements = {}, bool notarized = false) {
        // The arguments are copied because the returned function runs after this call has ended.
        // The signing object is held by reference, which is fine as it lives until the end of the
        // test.
        return [&, identifier, identity, entitlements, notarized](const fs::path& app) {
            platform::sealBundle(app, identifier, entitlements, identity);
            // Comes after sealing, because notarization vouches for a seal that already exists.
            if (notarized) platform::notarizeBundle(app, signing.notary());
        };
    };
    const struct {
        const char* name;
        std::function<void(const fs::path&)> seal;
        bool accepted;
        // Raises the bar for the update: the same Developer ID seal passes for a plain host and
        // fails for a notarized one.
        bool notarizedHost = false;
    } cases[] = {
        {"same team", sealed("com.example.tool", signing.developerID()), true},
        {"another team", sealed("com.example.tool", signing.otherTeam()), false},
        {"an untrusted root", sealed("com.example.tool", signing.untrusted()), false},
        {"another signing identifier", sealed("com.example.other", signing.developerID()), false},
        {"changed after sealing",
         [&](const fs::path& app) {
             // The seal is good when it is made and its signature stays intact. Only comparing the
             // executable with what was sealed can show the later change.
             platform::sealBundle(app, "com.example.tool", {}, signing.developerID());
             support::write(app / "Contents" / "MacOS" / "App", "patched");
         },
         false},
        {"unsealed", [](const fs::path&) {}, false},
        {"the team's development certificate", sealed("com.example.tool", signing.development()), false},
        {"get-task-allow",
         sealed("com.example.tool", signing.developerID(), {{"com.apple.security.get-task-allow", {true}}}),
         false},
        {"notarized host, update not", sealed("com.example.tool", signing.developerID()), false, true},
        {"notarized host and update", sealed("com.example.tool", signing.developerID(), {}, true), true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir work;
        const auto [installed, app] = installedAndUpdate(work.path());
        platform::sealBundle(installed, "com.example.tool", {}, signing.developerID());
        // Done before the host is opened, so the bundle that validate gets is already in its final
        // state.
        if (c.notarizedHost) platform::notarizeBundle(installed, signing.notary());
        c.seal(app);
        const auto host = platform::Bundle::open(installed).value();
        if (c.accepted) {
            EXPECT_NO_THROW(platform::SUUpdateValidator::validate(app, host, "2"));
        } else {
            EXPECT_THROW(platform::SUUpdateValidator::validate(app, host, "2"), SUError);
        }
    }
}

}  // namespace
