/*
 * Runs the updater from end to end against a test site: reading the feed, downloading the archive,
 * checking its signature, unpacking it, checking the code seal and swapping the installed app. The
 * fixture installs version 1 with the marker "old"; a test builds a newer sample, publishes it as
 * a signed archive, serves a feed that offers it and starts a cycle. Driver and delegate write
 * their calls into one recorder, which also lets the test wait for the end of the cycle. The
 * outcome is read from the last call, the error kept by the delegate, the marker of the installed
 * app and any names left beside it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <optional>

#include "Platform/CodeSigning/Seal.h"
#include "Platform/Http/HttpSession.h"
#include "Platform/Sparkle/SPUUpdater.h"
#include "Platform/Sparkle/SUHttpTransport.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "PorvalisCore/Updates/SparkleEnv.h"
#include "tests/support/EdKeys.h"
#include "tests/support/Eventually.h"
#include "tests/support/Files.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/SparkleRecorder.h"
#include "tests/support/SparkleSamples.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"
#include "tests/support/TestSite.h"
#include "tests/support/UdifImage.h"
#include "tests/support/ZipWriter.h"

namespace {

namespace fs = std::filesystem;
using namespace support::samples;
using namespace support::sparkle;
using support::ZipEntry;

// Shared by the installed app and, unless a test overrides it, by its samples. An update with a
// different identifier fails validation.
const std::string appId = "com.quellmark.kestrin.tool";

// Bytes that do not compress.
std::string noise(std::size_t size) {
    std::string bytes(size, '\0');
    // A fixed start gives the same bytes on every run, so archive sizes do not change from run to
    // run.
    std::uint32_t state = 12345;
    for (auto& byte : bytes) {
        // Unsigned arithmetic wraps modulo 2^32, which is well defined and is what the generator
        // relies on.
        state = state * 1664525u + 1013904223u;
        // Takes the top eight bits. The low bits of such a generator repeat after short periods
        // and would compress more easily.
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Every entry of `folder` as zip entries below `prefix`, links and modes kept.
std::vector<ZipEntry> entriesOf(const fs::path& folder, const std::string& prefix) {
    std::vector<ZipEntry> entries;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const auto name = prefix + "/" + fs::relative(item.path(), folder).string();
        // Has to be asked before is_directory, which follows links: a link to a folder would
        // otherwise be packed as a folder.
        if (item.is_symlink()) {
            entries.push_back({name, ZipEntry::Type::link, fs::read_symlink(item.path()).string()});
        } else if (item.is_directory()) {
            // The trailing slash is how a zip archive marks a folder.
            entries.push_back({name + "/", ZipEntry::Type::folder, {}});
        } else {
            // Keeps the read, write and execute bits, so a 0755 executable is packed as 0755. The
            // file type and the set-id and sticky bits are masked out.
            const auto mode = static_cast<int>(fs::status(item.path()).permissions() & fs::perms::all);
            entries.push_back({name, ZipEntry::Type::file, support::read(item.path()), mode});
        }
    }
    return entries;
}

// Creates the folder and answers its path in one expression, so that it can be used inside the
// initializer of a member.
std::string madeFolder(const fs::path& folder) {
    fs::create_directories(folder);
    return folder.string();
}

// The installed app on a test site that serves its feed; each update is published as an archive
// the test makes from a sample bundle and signs with the run's key.
class SparkleSite : public ::testing::Test {
public:
    // Both objects record into the same recorder, which is declared before them and so exists when
    // they are built and outlives them.
    SparkleSite() : driver(recorder), delegate(recorder) {
        maker.install();
        fs::create_directories(apps);
        // The installed app carries no seal. The one test that needs a sealed one seals it itself.
        makeApp(installed, hostInfo(), "old");
    }

    // The public key in this list belongs to the pair that publish() signs with, which is why a
    // published archive passes the signature check. Samples start from the same list and change
    // only what they need.
    std::map<std::string, std::string> hostInfo() const {
        return {{"CFBundleIdentifier", appId},
                {"CFBundleVersion", "1"},
                {"SUFeedURL", support::TestSite::url("/tool/feed.xml").absoluteString()},
                {"SUPublicEDKey", keys.publicKeyBase64()}};
    }

    // The sample new version's folder (holding Tool.app, sealed by the maker) for the test to change
    // before publishing.
    fs::path sample(const std::string& version, const std::map<std::string, std::string>& info = {}) {
        const auto folder = dir.path() / "samples" / version;
        auto plist = hostInfo();
        plist["CFBundleVersion"] = version;
        // Applied after the version, so a test can override any key, the version included.
        for (const auto& [key, value] : info) plist[key] = value;
        makeApp(folder / "Tool.app", plist, "new " + version);
        // Sealing comes after the plist and marker are written, since a seal covers the content it
        // finds. It takes the identifier from the final plist, so a sample with an overridden
        // identifier is still sealed consistently and is refused for being another app.
        platform::sealBundle(folder / "Tool.app", plist.at("CFBundleIdentifier"), {}, maker.developerID());
        return folder;
    }
    // The same without a seal.
    fs::path unsealedSample(const std::string& version) {
        const auto folder = sample(version);
        // Removes only the seal's own folder; the plist and marker stay the same as in the sealed
        // sample.
        fs::remove_all(folder / "Tool.app" / "Contents" / "_CodeSignature");
        return folder;
    }

    // Serves `archive` at `path` and answers the feed item that offers it, signed.
    Offer publish(const std::string& version, const fs::path& archive, const std::string& path) {
        // Signature and length are taken from the very bytes that are served, so the offer is
        // valid until a test changes it. Version "2" gets the display version "2.0", the one seen
        // in "didFindValidUpdate 2.0".
        const auto bytes = support::read(archive);
        site.serve(path, bytes);
        return {version, version + ".0", support::TestSite::url(path).absoluteString(),
                keys.signBase64(bytes), bytes.size()};
    }
    Offer publishZip(const std::string& version, const fs::path& folder, const std::string& path,
                     std::vector<ZipEntry> extra = {}) {
        // Extra entries are added before the archive is written and signed, so they are covered by
        // the archive signature but not by the bundle's seal. The file stays at, for example,
        // 2.zip in the temporary folder, where several tests read it again.
        auto entries = entriesOf(folder / "Tool.app", "Tool.app");
        entries.insert(entries.end(), extra.begin(), extra.end());
        const auto zip = dir.path() / (version + ".zip");
        support::writeZip(zip, entries);
        return publish(version, zip, path);
    }

    std::unique_ptr<platform::SPUUpdater> updater(std::chrono::milliseconds idle = std::chrono::seconds(30)) {
        auto env =
            porvalis::SparkleEnv::make(std::make_shared<platform::HttpSession>(site.settings()),
                                       porvalis::Unpacker{PORVALIS_HELPERS_DIR}, platform::inlineExecutor());
        // Puts a transport with the caller's idle limit into env. This has to precede the move of
        // env into the updater below.
        platform::SUHttpTransport(std::make_shared<platform::HttpSession>(site.settings()), idle)
            .install(env);
        // The installed bundle is passed twice, as the host to be updated and as the application.
        auto result = std::make_unique<platform::SPUUpdater>(platform::Bundle::open(installed).value(),
                                                             platform::Bundle::open(installed).value(),
                                                             driver, &delegate, std::move(env));
        // No value means the start succeeded; it comes before any check is asked for.
        EXPECT_EQ(result->startUpdater(), std::nullopt);
        return result;
    }

    // Runs one update cycle to its end and answers its calls.
    Calls update() {
        // The updater has to live until the cycle has ended, because destroying it stops the work.
        auto running = updater();
        running->checkForUpdates();
        EXPECT_TRUE(recorder.waitForCycleEnd());
        return recorder.calls();
    }

    // Names beside the app that a finished or failed update should have removed. Lock files may
    // stay and are not counted.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(apps)) {
            const auto name = entry.path().filename().string();
            if (name != "Tool.app" && !name.ends_with(".sparkle-lock")) names.push_back(name);
        }
        return names;
    }
    // The text given to makeApp: "old" before an update and, for example, "new 2" after a
    // successful one. It shows which bundle is in place even if the plist were misleading.
    std::string installedMarker() const { return support::read(installed / "Contents" / "MacOS" / "App"); }

    // Comes first because the paths below are built from it; it is also destroyed last, after
    // everything that uses the folder.
    support::TempDir dir;
    // The folders exist before the members below start, since some of them make temporary files.
    support::ScopedEnv env{{"XDG_CONFIG_HOME", madeFolder(dir.path() / "config")},
                           {"TMPDIR", madeFolder(dir.path() / "tmp")}};
    const fs::path apps = dir.path() / "Applications";
    const fs::path installed = apps / "Tool.app";
    support::TestSite site;
    support::EdKeys keys;
    // Carries the team that CodeCheck names, so samples sealed with developerID() pass for the
    // maker's builds and those sealed with otherTeam() do not.
    support::TestSigning maker{dir.path() / "maker", std::string(porvalis::CodeCheck::team)};
    Recorder recorder;
    Driver driver;
    Delegate delegate;
};

TEST_F(SparkleSite, ZipUpdateInstallsAndWritesNoPreferences) {
    site.serve("/tool/feed.xml", feedOf({publishZip("2", sample("2"), "/tool/Tool-2.zip")}));
    const auto calls = update();
    // Guards the iterator arithmetic below, since stepping back four from the end needs at least
    // four calls. Only the last four are compared, so the progress calls before them may vary.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(Calls(calls.end() - 4, calls.end()),
              (Calls{"showInstallingUpdate terminated", "showUpdateInstalledAndRelaunched not relaunched",
                     "dismissUpdateInstallation", "didFinishUpdateCycle 0 none"}));
    EXPECT_EQ(installedMarker(), "new 2");
    EXPECT_EQ(versionOf(installed), "2");
    EXPECT_TRUE(leftovers().empty());
    // XDG_CONFIG_HOME points at this folder, so preferences written there would show up.
    EXPECT_TRUE(fs::is_empty(dir.path() / "config"));
}

TEST_F(SparkleSite, DiskImageUpdateInstalls) {
    const auto dmg = dir.path() / "Tool-2.dmg";
    // The same sample as in the zip test, packed differently; publish() signs and serves whatever
    // file it is given.
    support::makeDiskImage(sample("2"), dmg);
    site.serve("/tool/feed.xml", feedOf({publish("2", dmg, "/tool/Tool-2.dmg")}));
    EXPECT_EQ(update().back(), "didFinishUpdateCycle 0 none");
    EXPECT_EQ(installedMarker(), "new 2");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(SparkleSite, InformationCycleReadsTheFeedOverHttps) {
    site.serve("/tool/feed.xml", feedOf({publishZip("2", sample("2"), "/tool/Tool-2.zip")}));
    auto running = updater();
    running->checkForUpdateInformation();
    ASSERT_TRUE(recorder.waitForCycleEnd());
    // The first number tells the kind of check, 2 for information only and 0 for a full check; the
    // second part is the error code or "none". The whole list is compared, so a download or
    // installation step would fail the test.
    EXPECT_EQ(recorder.calls(), (Calls{"didFindValidUpdate 2.0", "didFinishUpdateCycle 2 none"}));
    EXPECT_EQ(site.hits("/tool/Tool-2.zip"), 0);
}

// Each attack ends in the error named, the installed app untouched and nothing left beside it.
TEST_F(SparkleSite, AttacksAreRefused) {
    // A second key pair, whose public half is not in the installed app's plist.
    const support::EdKeys stranger;
    // Each make function starts from a valid offer and spoils one thing, so the expected code can
    // be traced to that change. The urlCode is set where the download itself fails and the reason
    // sits in the underlying error.
    const struct {
        const char* name;
        std::function<Offer(SparkleSite&)> make;
        std::int64_t code;
        std::optional<std::int64_t> urlCode;
    } cases[] = {
        {"plain http enclosure",
         [](SparkleSite& t) {
             auto offer = t.publishZip("2", t.sample("2"), "/tool/a.zip");
             // Only the scheme changes; host, path and signature stay right.
             offer.url = "http://" + support::TestSite::siteHost() + "/tool/a.zip";
             return offer;
         },
         platform::SUError::download, platform::SUError::secureConnectionRequired},
        {"redirect to a foreign host",
         [](SparkleSite& t) {
             auto offer = t.publishZip("2", t.sample("2"), "/tool/b.zip");
             // The target holds the valid archive, so the redirect itself is the only reason to
             // fail. The hit count after each cycle confirms that the target was not requested.
             t.site.redirect(
                 "/tool/moved.zip",
                 support::TestSite::url("/tool/b.zip", support::TestSite::foreignHost()).absoluteString());
             offer.url = support::TestSite::url("/tool/moved.zip").absoluteString();
             return offer;
         },
         platform::SUError::download, platform::SUError::badServerResponse},
        {"redirect to plain http",
         [](SparkleSite& t) {
             auto offer = t.publishZip("2", t.sample("2"), "/tool/c.zip");
             t.site.redirect("/tool/moved.zip", "http://" + support::TestSite::siteHost() + "/tool/c.zip");
             offer.url = support::TestSite::url("/tool/moved.zip").absoluteString();
             return offer;
         },
         platform::SUError::download, platform::SUError::badServerResponse},
        {"body beyond the declared length",
         [](SparkleSite& t) {
             // The added entry hardly compresses and is twice downloadMargin in size, so the body
             // stays beyond the declared 100 bytes even with the margin added.
             auto offer = t.publishZip("2", t.sample("2"), "/tool/d.zip",
                                       {{"Tool.app/Contents/Resources/big", ZipEntry::Type::file,
                                         noise(platform::SPUUpdater::downloadMargin * 2), 0600}});
             offer.length = 100;
             return offer;
         },
         platform::SUError::download, platform::SUError::dataLengthExceedsMaximum},
        {"missing signature",
         [](SparkleSite& t) {
             auto offer = t.publishZip("2", t.sample("2"), "/tool/e.zip");
             offer.signature.reset();
             return offer;
         },
         platform::SUError::signature, std::nullopt},
        {"signature by another key",
         [&](SparkleSite& t) {
             auto offer = t.publishZip("2", t.sample("2"), "/tool/f.zip");
             // Signs the right archive with the wrong key, so the signature is well formed but
             // does not verify against the installed app's public key.
             offer.signature = stranger.signFileBase64((t.dir.path() / "2.zip").string());
             return offer;
         },
         platform::SUError::signature, std::nullopt},
        {"tampered archive",
         [](SparkleSite& t) {
             auto offer = t.publishZip("2", t.sample("2"), "/tool/g.zip");
             auto bytes = support::read(t.dir.path() / "2.zip");
             // Flips one bit in the middle and leaves the size alone, so the length still fits and
             // the signature check has to find the change.
             bytes[bytes.size() / 2] ^= 1;
             t.site.serve("/tool/g.zip", bytes);
             return offer;
         },
         platform::SUError::signature, std::nullopt},
        {"escaping link",
         [](SparkleSite& t) {
             // The link is part of the signed archive, so the signature holds and the refusal
             // comes from unpacking.
             return t.publishZip(
                 "2", t.sample("2"), "/tool/h.zip",
                 {{"Tool.app/Contents/Resources/escape", ZipEntry::Type::link, "../../../../../../etc"}});
         },
         platform::SUError::unarchiving, std::nullopt},
        {"downgrade",
         [](SparkleSite& t) {
             auto offer = t.publishZip("0.5", t.sample("0.5"), "/tool/i.zip");
             // Version 0.5 is below the installed 1, so the test has the delegate choose the item
             // outright. The downgrade check is then what has to stop it.
             t.delegate.best = [](const platform::SUAppcast& appcast) { return appcast.items.front(); };
             return offer;
         },
         platform::SUError::downgrade, std::nullopt},
        {"another app's bundle",
         [](SparkleSite& t) {
             return t.publishZip("2", t.sample("2", {{"CFBundleIdentifier", "com.quellmark.other"}}),
                                 "/tool/j.zip");
         },
         platform::SUError::validation, std::nullopt},
        // The installed copy carries no seal, which must not let a build the maker did not seal in.
        {"an unsealed build",
         [](SparkleSite& t) { return t.publishZip("2", t.unsealedSample("2"), "/tool/k.zip"); },
         platform::SUError::validation, std::nullopt},
        {"a build another team sealed",
         [](SparkleSite& t) {
             const auto folder = t.sample("2");
             // Replaces the seal that sample() made. The identifier stays right, which leaves the
             // team as the only difference.
             platform::sealBundle(folder / "Tool.app", appId, {}, t.maker.otherTeam());
             return t.publishZip("2", folder, "/tool/l.zip");
         },
         platform::SUError::validation, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so that the wait and the last call belong to this cycle and not to
        // one before it.
        Recorder local;
        Driver localDriver(local);
        Delegate localDelegate(local);
        // Most cases build version 2 in the same folder, so files or seals from the case before
        // have to go first.
        fs::remove_all(dir.path() / "samples");
        site.serve("/tool/feed.xml", feedOf({c.make(*this)}));
        auto env =
            porvalis::SparkleEnv::make(std::make_shared<platform::HttpSession>(site.settings()),
                                       porvalis::Unpacker{PORVALIS_HELPERS_DIR}, platform::inlineExecutor());
        // A case sets its choice of item on the fixture's delegate while make runs, so it is
        // copied to the local one only after the feed has been served.
        localDelegate.best = delegate.best;
        // Declared after the local driver and delegate, so it is destroyed before them.
        platform::SPUUpdater running(platform::Bundle::open(installed).value(),
                                     platform::Bundle::open(installed).value(), localDriver, &localDelegate,
                                     std::move(env));
        ASSERT_EQ(running.startUpdater(), std::nullopt);
        running.checkForUpdates();
        ASSERT_TRUE(local.waitForCycleEnd());
        const auto code = std::to_string(c.code);
        EXPECT_EQ(local.calls().back(), "didFinishUpdateCycle 0 " + code);
        ASSERT_TRUE(localDelegate.lastError);
        if (c.urlCode) {
            ASSERT_TRUE(localDelegate.lastError->underlying());
            EXPECT_EQ(localDelegate.lastError->underlying()->domain(), platform::SUError::urlDomain);
            EXPECT_EQ(localDelegate.lastError->underlying()->code(), *c.urlCode);
        }
        EXPECT_EQ(installedMarker(), "old");
        EXPECT_TRUE(leftovers().empty());
        // These are the targets of the two redirects. Both are served, so zero hits mean that
        // neither redirect was followed.
        EXPECT_EQ(site.hits("/tool/b.zip") + site.hits("/tool/c.zip"), 0);
        // Clears the choice made by the downgrade case, which would otherwise be copied into the
        // cases after it.
        delegate.best = nullptr;
    }
}

TEST_F(SparkleSite, OversizedFeedIsRefused) {
    // One byte above the limit. The underlying error checked below shows that the size ended the
    // cycle, not a failure to parse the spaces.
    site.serve("/tool/feed.xml", std::string(platform::SPUUpdater::appcastLimit + 1, ' '));
    auto running = updater();
    running->checkForUpdateInformation();
    ASSERT_TRUE(recorder.waitForCycleEnd());
    EXPECT_EQ(recorder.calls().back(), "didFinishUpdateCycle 2 2001");
    ASSERT_TRUE(delegate.lastError && delegate.lastError->underlying());
    EXPECT_EQ(delegate.lastError->underlying()->code(), platform::SUError::dataLengthExceedsMaximum);
}

TEST_F(SparkleSite, StalledDownloadTimesOutBeforeAnySwap) {
    const auto offer = publishZip("2", sample("2"), "/tool/slow.zip");
    // The 30 seconds given here are far above the idle limit of one second passed to updater()
    // below, so the limit is what ends the download.
    site.slow("/tool/slow.zip", support::read(dir.path() / "2.zip"), 4, std::chrono::seconds(30));
    site.serve("/tool/feed.xml", feedOf({offer}));
    auto running = updater(std::chrono::seconds(1));
    running->checkForUpdates();
    ASSERT_TRUE(recorder.waitForCycleEnd());
    EXPECT_EQ(recorder.calls().back(), "didFinishUpdateCycle 0 2001");
    ASSERT_TRUE(delegate.lastError && delegate.lastError->underlying());
    EXPECT_EQ(delegate.lastError->underlying()->code(), platform::SUError::timedOut);
    EXPECT_EQ(installedMarker(), "old");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(SparkleSite, DestroyingTheUpdaterStopsASlowDownload) {
    const auto offer = publishZip("2", sample("2"), "/tool/slow.zip");
    site.slow("/tool/slow.zip", support::read(dir.path() / "2.zip"), 200, std::chrono::milliseconds(100));
    site.serve("/tool/feed.xml", feedOf({offer}));
    auto running = updater();
    running->checkForUpdates();
    // Waits until data has arrived, so the updater is destroyed in the middle of a download and
    // not before it began.
    ASSERT_TRUE(recorder.waitFor("dataOfLength"));
    const auto started = std::chrono::steady_clock::now();
    running.reset();
    // The bound shows that the destructor returns without waiting long for the transfer.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    // The worker ends on its own after the updater, its staging folder going last.
    EXPECT_TRUE(support::eventually([&] { return leftovers().empty(); }));
    const auto calls = recorder.calls();
    // Extraction follows a complete download, so its absence confirms that the transfer was cut
    // off.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "startExtracting"), 0);
    EXPECT_EQ(installedMarker(), "old");
}

// The running application's own update keeps the rule of its own seal: an unsealed build of it (a
// developer's, the demo's) takes an unsealed update, which an app of the box without a seal does not.
TEST_F(SparkleSite, TheRunningAppsOwnUnsealedCopyTakesAnUnsealedUpdate) {
    site.serve("/tool/feed.xml", feedOf({publishZip("2", unsealedSample("2"), "/tool/own.zip")}));
    auto env =
        porvalis::SparkleEnv::make(std::make_shared<platform::HttpSession>(site.settings()),
                                   porvalis::Unpacker{PORVALIS_HELPERS_DIR}, platform::inlineExecutor());
    // The only difference from the "an unsealed build" case above, which fails validation. It has
    // to be set before env is moved into the updater.
    env.runningApp = installed;
    platform::SPUUpdater running(platform::Bundle::open(installed).value(),
                                 platform::Bundle::open(installed).value(), driver, &delegate,
                                 std::move(env));
    ASSERT_EQ(running.startUpdater(), std::nullopt);
    running.checkForUpdates();
    ASSERT_TRUE(recorder.waitForCycleEnd());
    EXPECT_EQ(recorder.calls().back(), "didFinishUpdateCycle 0 none");
    EXPECT_EQ(installedMarker(), "new 2");
}

// A sealed app only takes an update sealed by its own team with its own identifier.
TEST_F(SparkleSite, SealedAppNeedsItsOwnTeamsSeal) {
    // A team other than the fixture's maker, so the match has to come from the seal of the
    // installed app and not from the team that CodeCheck names.
    const support::TestSigning signing(dir.path() / "pki", "TEAMSITE1");
    signing.install();
    platform::sealBundle(installed, appId, {}, signing.developerID());
    // The refused case comes first because it leaves version 1 in place. After the accepted one
    // the installed app is version 2, and an offer of version 2 would no longer be newer.
    const struct {
        const char* name;
        const platform::SigningIdentity& identity;
        const char* end;
    } cases[] = {
        {"another team", signing.otherTeam(), "didFinishUpdateCycle 0 3002"},
        {"same team", signing.developerID(), "didFinishUpdateCycle 0 none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder local;
        Driver localDriver(local);
        Delegate localDelegate(local);
        fs::remove_all(dir.path() / "samples");
        const auto folder = sample("2");
        // Replaces the seal by the fixture's maker that sample() put on, so the bundle carries
        // only the identity of this case.
        platform::sealBundle(folder / "Tool.app", appId, {}, c.identity);
        site.serve("/tool/feed.xml", feedOf({publishZip("2", folder, "/tool/sealed.zip")}));
        auto env =
            porvalis::SparkleEnv::make(std::make_shared<platform::HttpSession>(site.settings()),
                                       porvalis::Unpacker{PORVALIS_HELPERS_DIR}, platform::inlineExecutor());
        platform::SPUUpdater running(platform::Bundle::open(installed).value(),
                                     platform::Bundle::open(installed).value(), localDriver, &localDelegate,
                                     std::move(env));
        ASSERT_EQ(running.startUpdater(), std::nullopt);
        running.checkForUpdates();
        ASSERT_TRUE(local.waitForCycleEnd());
        EXPECT_EQ(local.calls().back(), c.end);
        // The comparison with std::string compares the text, where two char pointers would compare
        // addresses. A cycle that ends with "none" must have swapped the app; the other must have
        // left "old".
        EXPECT_EQ(installedMarker(), c.end == std::string("didFinishUpdateCycle 0 none") ? "new 2" : "old");
        EXPECT_TRUE(leftovers().empty());
    }
}

}  // namespace
