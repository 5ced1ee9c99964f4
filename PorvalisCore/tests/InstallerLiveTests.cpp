/*
 * Runs the installer end to end against a local test site and compares the state each job ends in,
 * the contents of the install root and what is left in the staging folder. A test publishes an app
 * to get a catalog row, changes the row, the site or the Env to provoke one outcome, and then runs
 * a job on it. Signing keys and the site are shared by the whole suite, while the folders and
 * TMPDIR belong to one test. Cases within a test share one root, so the loops empty it before a
 * case that must start clean.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <thread>

#include "Platform/CodeSigning/Seal.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Crypto/WrittenDigests.h"
#include "PorvalisCore/Catalog/Net.h"
#include "PorvalisCore/Installed/InstallRoot.h"
#include "PorvalisCore/Installer/Installer.h"
#include "PorvalisCore/tests/JobStatePrinting.h"
#include "tests/support/Files.h"
#include "tests/support/SampleApp.h"
#include "tests/support/SampleArchives.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"
#include "tests/support/TestSite.h"
#include "tests/support/UdifImage.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Row = PorvalisCatalog::Row;
using Kind = PorvalisCatalog::Download::Kind;
using support::TestSite;

// The identifier the rows ask for, and the default for both the bundle's Info.plist and its seal;
// a case that needs a mismatch overrides just one of the two.
const std::string sampleId = "com.quellmark.kestrin.sample";

// Sealed sample apps served by the local site, installed through the application's own Env:
// the real download, digest, helpers, signature check and exclusive rename.
class InstallerLiveTest : public ::testing::Test {
protected:
    // Order matters: the signing object keeps its keys in the folder made first, and the shared
    // network session can take its settings only from a site that exists.
    static void SetUpTestSuite() {
        keys_ = new support::TempDir;
        signing_ = new support::TestSigning(keys_->path(), std::string(CodeCheck::team));
        site_ = new TestSite;
        Net::session().configure(site_->settings());
    }
    // Reverse order of creation, so the key folder outlives the signing object that was built on
    // its path.
    static void TearDownTestSuite() {
        delete site_;
        delete signing_;
        delete keys_;
    }

    // TMPDIR already names the tmp folder when this runs, but the folder itself is made only here,
    // before a job can need it.
    void SetUp() override {
        signing_->install();
        fs::create_directories(dir_.path() / "tmp");
        fs::create_directories(root());
    }

    fs::path root() const { return dir_.path() / "Applications"; }
    // The names in this user's staging folder under the test's TMPDIR. A parent folder that was
    // never made counts as empty, so a job that fails before staging passes the same check as one
    // that cleaned up.
    std::set<std::string> staging() const {
        const auto parent = dir_.path() / "tmp" / ("porvalis-staging-" + std::to_string(::getuid()));
        return fs::exists(parent) ? support::listing(parent) : std::set<std::string>{};
    }

    // Builds, seals, notarizes and packs the app, serves it at `path`, and answers its row.
    // `alter`, when given, changes the app after it was sealed, before it is packed.
    Row publish(const std::string& path, Kind kind, const std::string& infoId = sampleId,
                const std::string& sealId = sampleId, const std::string& build = "12", bool sealed = true,
                const std::function<void(const fs::path& app)>& alter = {}) {
        // A new number for each call keeps the archives of one test apart. The first call yields
        // published/1.archive, and tests that serve those bytes again read it by that name, so
        // their first publish must stay first.
        const auto folder = dir_.path() / "published" / std::to_string(++made_);
        const auto app = folder / "Sample.app";
        support::writeSampleApp(app, infoId, "1.0", build);
        fs::create_directories(app / "Contents/Resources");
        std::ofstream(app / "Contents/Resources/notes.txt") << "hello";
        if (sealed) {
            platform::sealBundle(app, sealId, {}, signing_->developerID());
            platform::notarizeBundle(app, signing_->notary());
        }
        if (alter) alter(app);
        const auto archive = dir_.path() / "published" / (std::to_string(made_) + ".archive");
        // A zip is made from the app itself, a disk image from the folder that holds it.
        if (kind == Kind::zip)
            support::zipItem(app, archive);
        else
            support::makeDiskImage(folder, archive);
        // Size and digest are taken from the finished archive, after any alteration. A changed app
        // therefore still matches its row's checksum, and the job gets as far as the signature
        // check.
        const auto digest = platform::Sha256::ofFile(archive);
        site_->serve(path, support::read(archive));
        PorvalisCatalog::Download download{TestSite::url(path), kind, digest.bytes, digest.hex()};
        // The row promises sampleId, 1.0 and build 12 whatever went into the bundle. Passing build
        // "11", for example, gives an archive that downloads correctly but holds an older build
        // than its row.
        return Row{sampleId, "Sample", "", "",     TestSite::url("/sample"),
                   false,    "1.0",    12, "26.0", download,
                   {},       {},       {}, {},     {},
                   false,    {}};
    }

    // The live Env with its root in the test's own folder. The lookup of installed builds answers
    // nothing, so a copy of the sample app elsewhere on the machine cannot change a result.
    Installer::Env env() {
        auto env = Installer::Env::live(root(), "com.quellmark.kestrin.porvalis.tests", PORVALIS_HELPERS_DIR);
        env.installedBuild = [](const std::string&) { return std::optional<std::string>{}; };
        return env;
    }

    // Runs one job to its end and answers the end state.
    JobState install(const Row& row, Installer::Env environment) {
        // Declared outside the inner block because the callback refers to both: the installer is
        // destroyed at the end of that block, before they are.
        std::optional<JobState> last;
        std::mutex lock;
        {
            Installer installer(std::move(environment), [&](const std::string&, const JobState& state) {
                std::lock_guard guard(lock);
                last = state;
            });
            installer.enqueue({row});
            installer.waitForAll();
        }
        // Read without the lock since the installer is gone by now. The job must have reported at
        // least one state, or there is nothing to dereference.
        return *last;
    }

    static TestSite& site() { return *site_; }

    // Must stay declared before tmpEnv_, whose initializer uses its path; members are destroyed in
    // reverse, so the environment object goes before the folder.
    support::TempDir dir_;

private:
    static inline support::TempDir* keys_ = nullptr;
    static inline support::TestSigning* signing_ = nullptr;
    static inline TestSite* site_ = nullptr;
    support::ScopedEnv tmpEnv_{{"TMPDIR", (dir_.path() / "tmp").string()}};
    // GoogleTest builds a new fixture for each test, so the numbering starts again at 1 every
    // time.
    int made_ = 0;
};

TEST_F(InstallerLiveTest, InstallsSealedAppsFromAZipAndADiskImage) {
    const struct {
        const char* name;
        Kind kind;
        std::string path;
    } cases[] = {{"zip", Kind::zip, "/apps/live.zip"}, {"disk image", Kind::dmg, "/apps/live.dmg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second case would find the first one's Sample.app under the name it
        // needs.
        fs::remove_all(root());
        fs::create_directories(root());
        const auto row = publish(c.path, c.kind);
        const auto app = root() / "Sample.app";
        EXPECT_EQ(install(row, env()), JobState::installed(app));
        EXPECT_EQ(support::read(app / "Contents/Resources/notes.txt"), "hello");
        // Checks the copy in the root once more, separately from the job's own check; verify
        // reports a failure by throwing.
        EXPECT_NO_THROW(CodeCheck::verify(app, sampleId, CodeCheck::Policy::release));
        EXPECT_EQ(support::listing(root()), std::set<std::string>{"Sample.app"});
        EXPECT_TRUE(staging().empty());
    }
}

// Each fault ends in its exact state with the root as it was and no staging folder left.
TEST_F(InstallerLiveTest, EachFaultEndsInItsStateAndLeavesTheRootAsItWas) {
    // Has to be the first publish of the test: the truncated reply below is cut from
    // published/1.archive, and most rows are copies of this one.
    const auto good = publish("/apps/good.zip", Kind::zip);
    site().status("/apps/missing.zip", 404);
    // The redirect leads to the same good archive under a foreign host name, so only the change of
    // host can make this case fail.
    site().redirect("/apps/away.zip",
                    TestSite::url("/apps/good.zip", TestSite::foreignHost()).absoluteString());
    site().truncated("/apps/cut.zip", support::read(dir_.path() / "published/1.archive"),
                     static_cast<std::size_t>(good.download->bytes / 2));
    // Keeps the size and digest of the good archive and changes just the address, so the outcome
    // depends on how the site answers there.
    const auto at = [&](const std::string& path) {
        auto row = good;
        row.download->url = TestSite::url(path);
        return row;
    };
    auto wrongDigest = good;
    // Swaps the first hex digit for one that surely differs: a '0' becomes '1', anything else
    // becomes '0'. The length and the other digits stay valid.
    wrongDigest.download->sha256[0] = wrongDigest.download->sha256[0] == '0' ? '1' : '0';
    auto longer = good;
    // The archive served is unchanged. If it has 1000 bytes, this row promises 1001 and the next
    // one 999, and both must end as a checksum failure.
    longer.download->bytes += 1;
    auto shorter = good;
    shorter.download->bytes -= 1;
    auto newSystem = good;
    newSystem.minimumOS = "99.0";
    auto noDownload = good;
    noDownload.download.reset();
    // Here only the seal carries the other identifier; in the next row only Info.plist does. The
    // two mismatches are expected to end in different messages.
    const auto otherSeal = publish("/apps/other-seal.zip", Kind::zip, sampleId, "com.quellmark.other");
    const auto otherInfo = publish("/apps/other-info.zip", Kind::zip, "com.quellmark.other");
    const auto older = publish("/apps/older.zip", Kind::zip, sampleId, sampleId, "11");
    const auto unsealed = publish("/apps/unsealed.dmg", Kind::dmg, sampleId, sampleId, "12", false);
    // Builds the expected state from the signature check's own failure text behind the prefix
    // "signature: ", so the cases need not repeat its wording.
    const auto signature = [](const CodeCheck::Failure& failure) {
        return JobState::failed(InstallFailure::verification(std::string("signature: ") + failure.what()));
    };

    struct Case {
        const char* name;
        Row row;
        JobState expect;
        // Applied to this case's own Env before the job starts; prepare fills the root instead.
        // Both may be left out, and an empty function is skipped.
        std::function<void(Installer::Env&)> change = {};
        std::function<void()> prepare = {};
    };
    const Case cases[] = {
        {"404", at("/apps/missing.zip"), JobState::failed(InstallFailure::server())},
        {"redirect off the site", at("/apps/away.zip"), JobState::failed(InstallFailure::server())},
        {"connection dropped", at("/apps/cut.zip"), JobState::failed(InstallFailure::offline())},
        {"wrong digest", wrongDigest, JobState::failed(InstallFailure::checksum())},
        {"fewer bytes than promised", longer, JobState::failed(InstallFailure::checksum())},
        {"more bytes than promised", shorter, JobState::failed(InstallFailure::checksum())},
        {"not enough space", good, JobState::failed(InstallFailure::notEnoughSpace(3 * good.download->bytes)),
         [&](Installer::Env& e) {
             // One byte below the need, to test the exact limit: for an archive of 1000 bytes the
             // job needs 3000 and is offered 2999.
             e.freeSpace = [&](const fs::path&) { return 3 * good.download->bytes - 1; };
         }},
        {"root not writable", good, JobState::failed(InstallFailure::notWritable()),
         [](Installer::Env& e) {
             e.judgeRoot = [](const fs::path&) { return InstallRoot::Verdict::notWritable; };
         }},
        {"name taken",
         good,
         JobState::failed(InstallFailure::nameTaken(root() / "Sample.app")),
         {},
         [&] {
             // Someone else's folder already has the app's name; the job must report it by its
             // path.
             fs::create_directories(root() / "Sample.app");
             std::ofstream(root() / "Sample.app/mine") << "mine";
         }},
        {"signed for another identifier", otherSeal,
         signature(CodeCheck::Failure::wrongIdentifier("com.quellmark.other"))},
        {"another identifier in the bundle", otherInfo,
         JobState::failed(InstallFailure::verification("wrong id"))},
        {"older build inside", older, JobState::failed(InstallFailure::verification("wrong build 11"))},
        {"unsigned app", unsealed, signature(CodeCheck::Failure::unsignedCode())},
        {"system too old", newSystem, JobState::failed(InstallFailure::tooOld("99.0"))},
        {"no download", noDownload, JobState::failed(InstallFailure::notAvailable())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root());
        fs::create_directories(root());
        if (c.prepare) c.prepare();
        // Taken after prepare, so that a folder put there on purpose counts as part of the root
        // that must stay as it was.
        const auto before = support::listing(root());
        // A new Env for each case keeps one case's change from reaching the next.
        auto e = env();
        if (c.change) c.change(e);
        EXPECT_EQ(install(c.row, e), c.expect);
        EXPECT_EQ(support::listing(root()), before);
        EXPECT_TRUE(staging().empty());
    }
}

// The seal check fed by the digests of the unpack judges an app that does not hold its seal as the
// check that reads every file back does: names and kinds come from the disk, contents from the bytes
// ditto wrote. The seal holds no modes, so a mode of the maker's choice passes both.
TEST_F(InstallerLiveTest, TheSealCheckFedByTheUnpackJudgesAsTheReadBackCheck) {
    const auto notes = "Contents/Resources/notes.txt";
    // Same length as the sealed "hello", so the file's size gives nothing away and only its
    // content differs.
    const auto changed = [&](const fs::path& app) { std::ofstream(app / notes) << "hellO"; };
    const struct {
        const char* name;
        Kind kind;
        std::function<void(const fs::path&)> alter;
        // Whether the altered app should still pass the seal check and be installed.
        bool holds;
    } cases[] = {
        {"as sealed", Kind::zip, {}, true},
        {"as sealed, disk image", Kind::dmg, {}, true},
        {"a changed file", Kind::zip, changed, false},
        {"a changed file, disk image", Kind::dmg, changed, false},
        {"an added file", Kind::zip,
         [](const fs::path& app) { std::ofstream(app / "Contents/Resources/extra.txt") << "x"; }, false},
        {"a missing file", Kind::zip, [&](const fs::path& app) { fs::remove(app / notes); }, false},
        {"a link where a file was sealed", Kind::zip,
         [&](const fs::path& app) {
             fs::remove(app / notes);
             // The target is relative to Contents/Resources and so leads to Contents/Info.plist, a
             // file that exists: the link is not dangling, it is just not the regular file that
             // was sealed.
             fs::create_symlink("../Info.plist", app / notes);
         },
         false},
        {"a folder where a file was sealed", Kind::zip,
         [&](const fs::path& app) {
             fs::remove(app / notes);
             fs::create_directory(app / notes);
         },
         false},
        {"another mode than the sealed file had", Kind::zip,
         [&](const fs::path& app) { fs::permissions(app / notes, fs::perms(0755)); }, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Published once per case, so both passes below install the very same archive.
        const auto row = publish("/apps/altered-" + std::to_string(++index), c.kind, sampleId, sampleId, "12",
                                 true, c.alter);
        std::optional<JobState> fedEnd;
        // The fed pass must come first: it records the end state that the read-back pass is
        // compared with.
        for (const bool fed : {true, false}) {
            fs::remove_all(root());
            fs::create_directories(root());
            auto e = env();
            std::shared_ptr<const platform::WrittenDigests> given;
            // The init-capture copies the live check before the assignment replaces it; calling
            // e.verify by reference from inside would call this wrapper again.
            e.verify = [&, verify = e.verify](const fs::path& app, const std::string& id,
                                              CodeCheck::Policy policy,
                                              std::shared_ptr<const platform::WrittenDigests> written) {
                // Shares ownership of the digests, so they can still be examined after the job has
                // ended.
                given = written;
                // The unpack hands over digests in both passes; passing null in the second makes
                // the check read the files back from disk.
                verify(app, id, policy, fed ? written : nullptr);
            };
            const auto end = install(row, e);
            // The job's own staging folder is one no one else can change: the unpack gave digests.
            ASSERT_NE(given, nullptr);
            EXPECT_GT(given->size(), 0u);
            if (fed) {
                fedEnd = end;
                if (c.holds) {
                    EXPECT_EQ(end, JobState::installed(root() / "Sample.app"));
                } else {
                    const auto* failed = std::get_if<JobState::Failed>(&end.value);
                    ASSERT_NE(failed, nullptr) << end.description();
                    // Only the start of the message is fixed, as the detail in the brackets may
                    // differ from case to case. It still shows that the seal check failed the job,
                    // and not the checksum.
                    EXPECT_TRUE(std::string(failed->failure.what()).find("signature: invalid(") !=
                                std::string::npos)
                        << failed->failure.what();
                }
            } else {
                // Compares the whole end state, so a failure must match the fed pass in its
                // details as well.
                EXPECT_EQ(end, fedEnd);
            }
            EXPECT_TRUE(staging().empty());
        }
    }
}

TEST_F(InstallerLiveTest, CancellingOrReleasingDuringADownloadEndsCancelled) {
    const auto good = publish("/apps/good.zip", Kind::zip);
    // A hundred pieces 50 ms apart take about five seconds, which leaves time to stop the job in
    // mid-download.
    site().slow("/apps/slow.zip", support::read(dir_.path() / "published/1.archive"), 100, 50ms);
    auto row = good;
    row.download->url = TestSite::url("/apps/slow.zip");

    for (const bool release : {false, true}) {
        SCOPED_TRACE(release ? "released" : "cancelled");
        // The lock and the list are declared before the installer, so they outlive it even when
        // the assertion below leaves the test early.
        std::mutex lock;
        std::vector<JobState> states;
        auto installer = std::make_unique<Installer>(env(), [&](const std::string&, const JobState& state) {
            std::lock_guard guard(lock);
            states.push_back(state);
        });
        installer->enqueue({row});
        const auto downloading = [&] {
            std::lock_guard guard(lock);
            // Two reported states are taken as the sign that the download has begun.
            return states.size() >= 2;
        };
        // Polls for at most about ten seconds (2000 times 5 ms), so a job that never gets going
        // fails the test instead of hanging it.
        for (int i = 0; i < 2000 && !downloading(); ++i) std::this_thread::sleep_for(5ms);
        ASSERT_TRUE(downloading());
        // The cancelled case ends the job explicitly and waits for it. The released case skips
        // both, so destroying the installer while the job runs has to end it.
        if (!release) {
            installer->cancel(sampleId);
            installer->waitForAll();
        }
        // Comes before the checks in both cases: the list is then read without the lock, and the
        // cleanup must be finished by this point.
        installer.reset();
        EXPECT_EQ(states.back(), JobState::cancelled());
        EXPECT_TRUE(support::listing(root()).empty());
        EXPECT_TRUE(staging().empty());
    }
}

// A zip is unpacked while it downloads: its app is in the job's staging folder before the last byte
// has arrived, and nothing is in the root. Only the digest of the whole archive lets it go there: with
// a wrong one, the unpacked app goes with the staging folder. (The site sends the archive in forty
// pieces, 50 ms apart: ditto, told after each, has two seconds to write its first file.)
TEST_F(InstallerLiveTest, AZipIsUnpackedWhileItDownloads) {
    const auto good = publish("/apps/good.zip", Kind::zip);
    site().slow("/apps/slow.zip", support::read(dir_.path() / "published/1.archive"), 40, 50ms);
    auto row = good;
    row.download->url = TestSite::url("/apps/slow.zip");
    auto wrongDigest = row;
    wrongDigest.download->sha256[0] = wrongDigest.download->sha256[0] == '0' ? '1' : '0';
    const struct {
        const char* name;
        Row row;
        JobState expect;
        std::set<std::string> root;
    } cases[] = {
        {"the right digest", row, JobState::installed(root() / "Sample.app"), {"Sample.app"}},
        {"a wrong digest", wrongDigest, JobState::failed(InstallFailure::checksum()), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root());
        fs::create_directories(root());
        bool unpackedBeforeTheEnd = false;
        auto e = env();
        // Wraps the live download, copied into fetch before the assignment, to look at the disk
        // after each stored piece while the job itself runs unchanged.
        e.download = [&, fetch = e.download](const platform::Url& source, const fs::path& destination,
                                             const Installer::Report& report, std::int64_t bytes,
                                             std::stop_token stop, const Downloader::Stored& stored) {
            // The unpack folder lies beside the archive being downloaded, in the job's staging
            // folder.
            const auto plist = destination.parent_path() / "unpacked/Sample.app/Contents/Info.plist";
            return fetch(source, destination, report, bytes, stop,
                         [&](const fs::path& file, std::int64_t size) {
                             // The job's own callback goes first, since it is what passes the new
                             // bytes on to the unpack; looking before it would miss what this
                             // piece brought.
                             stored(file, size);
                             // A size below the promised total rules out the last piece. One
                             // sighting of Info.plist with the root still empty is enough, and the
                             // flag is never set back within a case.
                             if (size < bytes && fs::exists(plist) && support::listing(root()).empty())
                                 unpackedBeforeTheEnd = true;
                         });
        };
        EXPECT_EQ(install(c.row, e), c.expect);
        // Expected with the wrong digest too: the app was unpacked there as well, and the checks
        // below show that it reached neither the root nor stayed in staging.
        EXPECT_TRUE(unpackedBeforeTheEnd);
        EXPECT_EQ(support::listing(root()), c.root);
        EXPECT_TRUE(staging().empty());
    }
}

}  // namespace
}  // namespace porvalis
