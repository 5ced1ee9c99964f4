#include "PorvalisCore/Installer/Installer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "Platform/Crypto/Sha256.h"
#include "Platform/Executors/SerialQueue.h"
#include "Platform/Files/HeldFolder.h"
#include "Platform/Files/ResolvedPath.h"
#include "PorvalisCore/Unpack/CancellationError.h"
#include "PorvalisCore/tests/JobStatePrinting.h"
#include "tests/support/Eventually.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/Files.h"
#include "tests/support/HungMount.h"
#include "tests/support/SampleApp.h"
#include "tests/support/SampleArchives.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/UdifImage.h"
#include "tests/support/ZipWriter.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Row = PorvalisCatalog::Row;
using Kind = PorvalisCatalog::Download::Kind;
using Env = Installer::Env;

const std::string appId = "com.quellmark.kestrin.sample";

// Waits `duration`; false when `stop` came first.
bool pauseFor(std::chrono::microseconds duration, std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    return !wake.wait_for(lock, stop, duration, [] { return false; }) && !stop.stop_requested();
}

// Holds callers until opened or until their own stop is requested.
class Valve {
public:
    bool wait(std::stop_token stop) {
        std::unique_lock lock(mutex_);
        return wake_.wait(lock, stop, [&] { return open_; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        wake_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable_any wake_;
    bool open_ = false;
};

// Opens a valve when a test ends early, so that no job stays held and the Installer can end.
struct OpenOnExit {
    Valve& valve;
    ~OpenOnExit() { valve.open(); }
};

// Every change the callback saw, in order.
class Changes {
public:
    Installer::OnChange callback() {
        return [this](const std::string& id, const JobState& state) {
            std::lock_guard lock(mutex_);
            seen_.emplace_back(id, state);
        };
    }
    std::vector<JobState> of(const std::string& id) const {
        std::lock_guard lock(mutex_);
        std::vector<JobState> states;
        for (const auto& [who, state] : seen_)
            if (who == id) states.push_back(state);
        return states;
    }
    std::optional<JobState> last(const std::string& id) const {
        const auto states = of(id);
        return states.empty() ? std::nullopt : std::optional(states.back());
    }
    bool reached(const std::string& id, std::size_t index) const {
        const auto states = of(id);
        return std::any_of(states.begin(), states.end(),
                           [&](const auto& s) { return s.value.index() == index; });
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, JobState>> seen_;
};

constexpr std::size_t downloadingIndex = 1, verifyingIndex = 2;

struct Archive {
    fs::path file;
    std::string sha256;
    std::int64_t bytes = 0;
    Kind kind = Kind::zip;
};

class InstallerTest : public ::testing::Test {
protected:
    // Staging folders go below this test's own temporary folder, where nothing else puts any.
    void SetUp() override {
        fs::create_directories(dir_.path() / "tmp");
        fs::create_directories(root());
    }

    fs::path root() const { return dir_.path() / "Applications"; }

    // Where the staging folders go: the temporary folder, which is on the root's volume.
    fs::path stagingPlace() const { return dir_.path() / "tmp"; }
    // Staging folders that still exist.
    std::set<std::string> staging() const {
        auto found = support::listing(stagingPlace());
        std::erase_if(found, [](const std::string& name) {
            return !name.starts_with("porvalis-staging-" + std::to_string(::getuid()) + "-");
        });
        return found;
    }

    Archive archive(const std::string& name, const std::string& id, const std::string& build,
                    bool secondApp = false, Kind kind = Kind::zip) {
        const auto source = dir_.path() / "sources" / std::to_string(++made_);
        support::writeSampleApp(source / (name + ".app"), id, "1.0", build);
        Archive result;
        result.kind = kind;
        result.file = source / (name + (kind == Kind::zip ? ".zip" : ".dmg"));
        if (kind == Kind::dmg) {
            const auto volume = dir_.path() / "volumes" / std::to_string(made_);
            fs::create_directories(volume);
            fs::rename(source / (name + ".app"), volume / (name + ".app"));
            support::makeDiskImage(volume, result.file);
        } else if (secondApp) {
            support::writeSampleApp(source / "Other.app", id, "1.0", build);
            support::writeZip(result.file, {{"Other.app", support::ZipEntry::Type::folder, {}, 0755},
                                            {name + ".app", support::ZipEntry::Type::folder, {}, 0755}});
        } else {
            support::zipItem(source / (name + ".app"), result.file);
        }
        const auto digest = platform::Sha256::ofFile(result.file);
        result.sha256 = digest.hex();
        result.bytes = digest.bytes;
        return result;
    }

    // A row that the archive installs; its download URL serves the archive.
    Row row(const Archive& archive, const std::string& id = appId, std::int64_t build = 12) {
        const auto url =
            *platform::Url::parse("https://quellmark.example/apps/" +
                                  archive.file.parent_path().filename().string() + "/" + id + ".zip");
        {
            std::lock_guard lock(servedLock_);
            served_.insert_or_assign(url.absoluteString(), archive.file);
        }
        PorvalisCatalog::Download download{url, archive.kind, archive.bytes, archive.sha256};
        return Row{id, id, "", "", url, false, "1.0", build, "26.0", download, {}, {}, {}, {}, {}, false, {}};
    }

    // A fake system: the download copies the served archive, reporting half-way first; nothing
    // is installed; the root is writable; space is unknown; every signature is fine.
    Env env() {
        Env env;
        env.root = root();
        env.download = [this](const platform::Url& source, const fs::path& destination,
                              const Installer::Report& report, std::int64_t, std::stop_token,
                              const Downloader::Stored&) {
            fs::path file;
            {
                std::lock_guard lock(servedLock_);
                file = served_.at(source.absoluteString());
            }
            report(0.5);
            fs::copy_file(file, destination);
            report(1.0);
            return platform::Sha256::ofFile(destination);
        };
        env.freeSpace = [](const fs::path&) { return std::optional<std::int64_t>{}; };
        env.os = {26, 0, 0};
        env.installedBuild = [](const std::string&) { return std::optional<std::string>{}; };
        env.verify = [](const fs::path&, const std::string&, CodeCheck::Policy, auto&&) {};
        env.subsystem = "com.quellmark.kestrin.porvalis.tests";
        env.unpacker = Unpacker{PORVALIS_HELPERS_DIR};
        return env;
    }

    // A stand-in for ditto: the shell script `script`, in which $real is the real ditto.
    Unpacker standIn(const std::string& script,
                     std::chrono::milliseconds stallBound = Unpacker::defaultStallBound) {
        const auto tools = dir_.path() / ("tools-" + std::to_string(++made_));
        fs::create_directories(tools);
        support::write(tools / "ditto", "#!/bin/sh\nreal='" +
                                            (fs::path(PORVALIS_HELPERS_DIR) / "ditto").string() + "'\n" +
                                            script + "\n");
        fs::permissions(tools / "ditto", fs::perms::owner_all);
        return Unpacker{tools, stallBound};
    }

    // The download of env() as Downloader::fetch stores it: in pieces into a file beside the
    // destination, told to `stored` after each, which then takes the destination's name.
    decltype(Env::download) arriving() {
        return [this](const platform::Url& source, const fs::path& destination, const Installer::Report&,
                      std::int64_t, std::stop_token stop, const Downloader::Stored& stored) {
            fs::path file;
            {
                std::lock_guard lock(servedLock_);
                file = served_.at(source.absoluteString());
            }
            const auto bytes = support::read(file);
            const fs::path part = destination.string() + ".part";
            std::ofstream out(part, std::ios::binary);
            stored(part, 0);
            constexpr std::size_t piece = 1024;
            for (std::size_t at = 0; at < bytes.size(); at += piece) {
                if (stop.stop_requested()) throw CancellationError{};
                const auto size = std::min(piece, bytes.size() - at);
                out.write(bytes.data() + at, static_cast<std::streamsize>(size));
                out.flush();
                stored(part, static_cast<std::int64_t>(at + size));
            }
            out.close();
            fs::rename(part, destination);
            return platform::Sha256::ofFile(destination);
        };
    }

    support::TempDir dir_;
    Changes changes_;

private:
    support::ScopedEnv tmpEnv_{{"TMPDIR", (dir_.path() / "tmp").string()}};
    int made_ = 0;
    std::mutex servedLock_;
    std::map<std::string, fs::path> served_;
};

TEST_F(InstallerTest, InstallsThroughEveryStateInOrder) {
    const auto sample = archive("Sample", appId, "12");
    auto environment = env();
    std::mutex placedLock;
    std::vector<platform::FileIdentity> placed;
    environment.placed = [&](const platform::FileIdentity& folder) {
        const std::lock_guard lock(placedLock);
        placed.push_back(folder);
    };
    Installer installer(std::move(environment), changes_.callback());
    installer.enqueue({row(sample)});
    installer.waitForAll();

    const auto app = root() / "Sample.app";
    EXPECT_EQ(changes_.of(appId),
              (std::vector<JobState>{JobState::queued(), JobState::downloading(0), JobState::downloading(0.5),
                                     JobState::downloading(1), JobState::verifying(), JobState::installing(),
                                     JobState::installed(app)}));
    EXPECT_TRUE(fs::exists(app / "Contents/MacOS/Sample"));
    EXPECT_EQ(installer.states().at(appId), JobState::installed(app));
    EXPECT_TRUE(installer.jobIDs().empty());
    EXPECT_TRUE(staging().empty());
    // The folder put in place is told: a copy refused for good whose identity it reuses is let go.
    const auto installed = platform::HeldFolder::open(platform::resolvedPath(app));
    ASSERT_TRUE(installed);
    const std::lock_guard lock(placedLock);
    EXPECT_EQ(placed, std::vector<platform::FileIdentity>{installed->identity()});
}

TEST_F(InstallerTest, OnMainHandsEachChangeToTheMainThreadInOrder) {
    const auto sample = archive("Sample", appId, "12");
    platform::SerialQueue main;
    std::vector<JobState> delivered;
    {
        Installer installer(
            env(), Installer::onMain(main.executor(), [&](const std::string& id, const JobState& state) {
                EXPECT_EQ(id, appId);
                delivered.push_back(state);
            }));
        installer.enqueue({row(sample)});
        installer.waitForAll();
        EXPECT_TRUE(delivered.empty());
    }
    main.drain();
    ASSERT_FALSE(delivered.empty());
    EXPECT_EQ(delivered.front(), JobState::queued());
    EXPECT_EQ(delivered.back(), JobState::installed(root() / "Sample.app"));
}

TEST_F(InstallerTest, PreflightFirstFailingTestWins) {
    const auto sample = archive("Sample", appId, "12");
    const auto base = row(sample);
    const auto size = base.download->bytes;
    auto noDownload = base;
    noDownload.download.reset();
    auto needs261 = base;
    needs261.minimumOS = "26.1";
    auto emptyMinimum = base;
    emptyMinimum.minimumOS = "";
    auto signedMinimum = base;
    signedMinimum.minimumOS = "+27.0";
    auto wordsMinimum = base;
    wordsMinimum.minimumOS = "x.y..z";
    auto huge = base;
    huge.download->bytes = std::numeric_limits<std::int64_t>::max() / 2;

    struct Case {
        const char* name;
        Row row;
        std::optional<std::string> installed;
        platform::SystemVersion os;
        bool writable;
        std::optional<std::int64_t> free;
        std::optional<InstallFailure> expect;
    };
    const Case cases[] = {
        {"newer build installed", base, "12.1", {26, 0, 0}, true, 0, std::nullopt},
        {"same build installed, nothing else asked", noDownload, "12", {1, 0, 0}, false, 0, std::nullopt},
        {"older build installed", base, "9", {26, 0, 0}, true, {}, InstallFailure::olderInstalled()},
        {"older build wins over the rest",
         noDownload,
         "1.2",
         {1, 0, 0},
         false,
         0,
         InstallFailure::olderInstalled()},
        {"no download", noDownload, {}, {1, 0, 0}, false, 0, InstallFailure::notAvailable()},
        {"system too old", needs261, {}, {26, 0, 5}, false, 0, InstallFailure::tooOld("26.1")},
        {"system just new enough", needs261, {}, {26, 1, 0}, true, {}, std::nullopt},
        {"signed minimum", signedMinimum, {}, {26, 9, 0}, true, {}, InstallFailure::tooOld("+27.0")},
        {"empty minimum", emptyMinimum, {}, {0, 0, 0}, true, {}, std::nullopt},
        {"minimum without numbers", wordsMinimum, {}, {0, 0, 0}, true, {}, std::nullopt},
        {"root not writable", base, {}, {26, 0, 0}, false, 0, InstallFailure::notWritable()},
        {"exactly three times the size", base, {}, {26, 0, 0}, true, 3 * size, std::nullopt},
        {"one byte short",
         base,
         {},
         {26, 0, 0},
         true,
         3 * size - 1,
         InstallFailure::notEnoughSpace(3 * size)},
        {"space unknown", base, {}, {26, 0, 0}, true, {}, std::nullopt},
        {"size too large to triple",
         huge,
         {},
         {26, 0, 0},
         true,
         std::numeric_limits<std::int64_t>::max() - 1,
         InstallFailure::notEnoughSpace(std::numeric_limits<std::int64_t>::max())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = env();
        e.installedBuild = [&](const std::string&) { return c.installed; };
        e.os = c.os;
        e.judgeRoot = [&](const fs::path&) {
            return c.writable ? InstallRoot::Verdict::takesApps : InstallRoot::Verdict::notWritable;
        };
        e.freeSpace = [&](const fs::path&) { return c.free; };
        const Installer installer(e, {});
        EXPECT_EQ(installer.preflight(c.row), c.expect);
    }
}

// A root that other users can change takes no app: the job fails before anything is downloaded,
// naming the root. Root hands the root folder to `nobody` in the case marked for it.
TEST_F(InstallerTest, ARootOtherUsersCanChangeFailsBeforeDownloading) {
    const auto sample = archive("Sample", appId, "12");
    const struct {
        const char* name;
        bool needsRoot;
        std::function<void()> setUp;
        JobState expect;
        int downloads;
    } cases[] = {
        {"a root of this user's own", false, [] {}, JobState::installed(root() / "Sample.app"), 1},
        {"a root everyone writes to", false, [&] { fs::permissions(root(), fs::perms::all); },
         JobState::failed(InstallFailure::sharedRoot(root())), 0},
        {"a root another user owns", true, [&] { EXPECT_EQ(::chown(root().c_str(), 65534, 65534), 0); },
         JobState::failed(InstallFailure::sharedRoot(root())), 0},
    };
    bool skipped = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) {
            skipped = true;
            continue;
        }
        fs::remove_all(root());
        fs::create_directory(root());
        c.setUp();
        int downloads = 0;
        auto e = env();
        const auto fetch = e.download;
        e.download = [&](auto&&... arguments) {
            ++downloads;
            return fetch(arguments...);
        };
        Installer installer(e, {});
        installer.enqueue({row(sample)});
        installer.waitForAll();
        EXPECT_EQ(installer.states().at(appId), c.expect);
        EXPECT_EQ(downloads, c.downloads);
    }
    if (skipped) GTEST_SKIP() << "the case that hands the root to another user needs root";
}

// A root that does not answer (a link into a mount that hangs) fails each job that waits for it,
// naming the folder, after one bounded wait; however many jobs wait, one judgement of it is under
// way.
TEST_F(InstallerTest, ARootThatDoesNotAnswerFailsItsJobsWithOneJudgementUnderWay) {
    std::promise<void> release;
    const auto released = release.get_future().share();
    std::atomic<int> judged = 0;
    auto e = env();
    e.places = std::make_shared<platform::PlaceReader>(platform::PlaceReader::disk(), 200ms);
    e.judgeRoot = [&, released](const fs::path&) {
        ++judged;
        released.wait_for(std::chrono::seconds(20));
        return InstallRoot::Verdict::takesApps;
    };
    int downloads = 0;
    e.download = [&](auto&&...) -> platform::Sha256::Digest {
        ++downloads;
        throw InstallFailure::offline();
    };
    Installer installer(e, {});
    std::vector<PorvalisCatalog::Row> rows;
    for (const auto* id : {"com.example.one", "com.example.two", "com.example.three"})
        rows.push_back(row(archive("Sample", id, "12"), id));
    installer.enqueue(rows);
    installer.waitForAll();
    for (const auto& each : rows) {
        SCOPED_TRACE(each.id);
        EXPECT_EQ(installer.states().at(each.id), JobState::failed(InstallFailure::rootNotAnswering(root())));
    }
    EXPECT_EQ(judged, 1);
    EXPECT_EQ(downloads, 0);
    release.set_value();
}

// A root whose volume stops answering after its judgement (a mount whose server went away): the
// look at its figures (statfs) or at its staging place fails the job within the bound, naming the
// root, and Stop All while the job waits ends it at once.
TEST_F(InstallerTest, ARootThatStopsAnsweringAfterItsJudgementEndsItsJobsWithinTheBound) {
    support::HungMount mount({.listed = {"Applications"}});
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    const auto sample = archive("Sample", appId, "12");
    const struct {
        const char* name;
        fs::path root;
        bool figures;  // read from the volume, else unknown
        // The reader's bound: one past the test's patience where only Stop All may end the job.
        std::chrono::seconds wait;
        bool stopAll;
        support::HungMount::Held held;
        JobState expect;
    } cases[] = {
        {"its figures",
         mount.path(),
         true,
         1s,
         false,
         {"statfs", ""},
         JobState::failed(InstallFailure::rootNotAnswering(mount.path()))},
        {"its staging place",
         mount.path() / "Applications",
         false,
         1s,
         false,
         {"lookup", "Applications"},
         JobState::failed(InstallFailure::rootNotAnswering(mount.path() / "Applications"))},
        {"Stop All while its figures are read",
         mount.path(),
         true,
         60s,
         true,
         {"statfs", ""},
         JobState::cancelled()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Changes changes;
        auto e = env();
        e.root = c.root;
        e.places = std::make_shared<platform::PlaceReader>(platform::PlaceReader::disk(), c.wait);
        e.judgeRoot = [](const fs::path&) { return InstallRoot::Verdict::takesApps; };
        if (c.figures) e.freeSpace = &platform::Volume::freeBytes;
        Installer installer(e, changes.callback());
        // The earlier cases' looks stay held until the mount ends.
        const auto before = std::ranges::count(mount.held(), c.held);
        installer.enqueue({row(sample)});
        ASSERT_TRUE(support::eventually([&] { return std::ranges::count(mount.held(), c.held) > before; }));
        if (c.stopAll) installer.cancelAll();
        ASSERT_TRUE(support::eventually([&] { return installer.jobIDs().empty(); }));
        EXPECT_EQ(changes.of(appId), (std::vector<JobState>{JobState::queued(), c.expect}));
    }
}

TEST_F(InstallerTest, EndsWithoutDownloadingWhenThereIsNothingToDo) {
    const auto sample = archive("Sample", appId, "12");
    const struct {
        const char* name;
        std::optional<std::string> installed;
        JobState expect;
    } cases[] = {
        {"same build installed", "12", JobState::leftAlone()},
        {"newer build installed", "13", JobState::leftAlone()},
        {"older build installed", "3", JobState::failed(InstallFailure::olderInstalled())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Changes changes;
        int downloads = 0;
        auto e = env();
        e.installedBuild = [&](const std::string&) { return c.installed; };
        e.download = [&](auto&&...) {
            ++downloads;
            return platform::Sha256::Digest{};
        };
        Installer installer(e, changes.callback());
        installer.enqueue({row(sample)});
        installer.waitForAll();
        EXPECT_EQ(changes.of(appId), (std::vector<JobState>{JobState::queued(), c.expect}));
        EXPECT_EQ(downloads, 0);
        EXPECT_TRUE(staging().empty());
    }
}

// Each fault ends its job in one exact state, with the root as it was and nothing of the job left in
// the temporary folder. A write the system refused anywhere (the download, a folder, a tool) is told
// as no room or as a failed write, never as a copy that could not be verified.
TEST_F(InstallerTest, EachFaultEndsInItsStateAndLeavesTheRootAsItWas) {
    const auto good = archive("Sample", appId, "12");
    const auto otherId = archive("Sample", "com.quellmark.other", "12");
    const auto older = archive("Sample", appId, "11");
    const auto dotted = archive("Sample", appId, "12.1");
    const auto twoApps = archive("Sample", appId, "12", true);
    auto wrongDigest = row(good);
    wrongDigest.download->sha256 = std::string(64, '0');
    auto wrongSize = row(good);
    wrongSize.download->bytes += 1;

    const auto failWith = [](auto error) {
        return [error](auto&&...) -> platform::Sha256::Digest { throw error; };
    };
    // The unpacking helper's writes fail as the system fails them.
    const auto failingWrites = [this](int error) {
        return [this, error](Env& e) {
            e.unpacker = Unpacker{support::failingTools(dir_.path() / ("tools-" + std::to_string(error)),
                                                        PORVALIS_HELPERS_DIR, error)};
        };
    };
    const auto image = archive("Sample", appId, "12", false, Kind::dmg);
    const auto noSpace = JobState::failed(InstallFailure::notEnoughSpaceFor(good.bytes)).description();
    const auto noSpaceForImage =
        JobState::failed(InstallFailure::notEnoughSpaceFor(image.bytes)).description();
    struct Case {
        const char* name;
        Row row;
        std::function<void(Env&)> change;
        std::string expect;  // the end state's description; a trailing * matches any rest
        std::function<void()> prepare = {};
    };
    bool appeared = false;
    const Case cases[] = {
        {"site refuses", row(good), [&](Env& e) { e.download = failWith(InstallFailure::server()); },
         "failed(server)"},
        {"connection lost", row(good), [&](Env& e) { e.download = failWith(InstallFailure::offline()); },
         "failed(offline)"},
        {"error of another kind", row(good),
         [&](Env& e) { e.download = failWith(std::runtime_error("disk")); }, "failed(offline)"},
        {"cancelled download", row(good), [&](Env& e) { e.download = failWith(CancellationError{}); },
         "cancelled"},
        {"nothing written", row(good),
         [&](Env& e) { e.download = [](auto&&...) { return platform::Sha256::Digest{}; }; },
         "failed(checksum)"},
        {"wrong digest", wrongDigest, {}, "failed(checksum)"},
        {"wrong size", wrongSize, {}, "failed(checksum)"},
        {"two apps in the archive", row(twoApps), {}, "failed(verification(\"unexpected contents: *"},
        {"disk full while unpacking", row(good), failingWrites(ENOSPC), noSpace},
        {"quota reached while unpacking", row(good), failingWrites(EDQUOT), noSpace},
        {"device error while unpacking", row(good), failingWrites(EIO), "failed(notWritable)"},
        {"disk full while a disk image attaches", row(image), failingWrites(ENOSPC), noSpaceForImage},
        {"device error while a disk image attaches", row(image), failingWrites(EIO), "failed(notWritable)"},
        {"no work folder for the unpacked app", row(good),
         [&](Env& e) {
             e.staging = [](const fs::path& root) {
                 const auto folder = Installer::makeStaging(root);
                 support::write(folder / "unpacked", "in the way");
                 return folder;
             };
         },
         "failed(notWritable)"},
        {"unsigned app", row(good), [&](Env& e) { e.verify = failWith(CodeCheck::Failure::unsignedCode()); },
         "failed(verification(\"signature: unsigned\"))"},
        {"another identifier inside", row(otherId), {}, "failed(verification(\"wrong id\"))"},
        {"older build inside", row(older), {}, "failed(verification(\"wrong build 11\"))"},
        {"dotted build inside", row(dotted), {}, "failed(verification(\"wrong build 12.1\"))"},
        {"no staging folder", row(good),
         [&](Env& e) {
             e.staging = [](const fs::path&) -> fs::path {
                 throw std::system_error(EACCES, std::generic_category());
             };
         },
         "failed(notWritable)"},
        {"no room for a staging folder", row(good),
         [&](Env& e) {
             e.staging = [](const fs::path&) -> fs::path {
                 throw std::system_error(ENOSPC, std::generic_category());
             };
         },
         noSpace},
        {"name taken",
         row(good),
         {},
         "failed(nameTaken(" + (root() / "Sample.app").string() + "))",
         [&] { std::ofstream(root() / "Sample.app") << "mine"; }},
        {"a copy appeared meanwhile", row(good),
         [&](Env& e) {
             e.installedBuild = [&](const std::string&) {
                 return appeared ? std::optional<std::string>("12") : std::nullopt;
             };
             e.verify = [&](auto&&...) { appeared = true; };
         },
         "leftAlone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root());
        fs::create_directories(root());
        appeared = false;
        if (c.prepare) c.prepare();
        const auto before = support::listing(root());
        auto e = env();
        if (c.change) c.change(e);
        Changes changes;
        {
            Installer installer(e, changes.callback());
            installer.enqueue({c.row});
            installer.waitForAll();
        }
        const auto end = changes.last(appId)->description();
        if (c.expect.ends_with('*'))
            EXPECT_TRUE(end.starts_with(c.expect.substr(0, c.expect.size() - 1))) << end;
        else
            EXPECT_EQ(end, c.expect);
        EXPECT_EQ(support::listing(root()), before);
        // Neither the job's folders nor the places made for them stay.
        EXPECT_EQ(support::listing(dir_.path() / "tmp"), std::set<std::string>{});
    }
}

TEST_F(InstallerTest, NameTakenLeavesTheExistingItemUntouchedAndSaysWhoseItIs) {
    const auto taken = root() / "Sample.app";
    const struct {
        const char* name;
        std::function<void()> put;
        InstallFailure expect;
    } cases[] = {
        {"a stranger's file", [&] { support::write(taken, "mine"); }, InstallFailure::nameTaken(taken)},
        {"another app's bundle", [&] { support::writeSampleApp(taken, "org.example.other", "1.0", "1"); },
         InstallFailure::nameTaken(taken)},
        // The hub counts no copy others can change, so the user would otherwise read it as a stranger's.
        {"this app's copy others can change",
         [&] {
             support::writeSampleApp(taken, appId, "1.0", "1");
             fs::permissions(taken / "Contents", fs::perms::others_write, fs::perm_options::add);
         },
         InstallFailure::changeableCopyInTheWay(taken)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(taken);
        c.put();
        const auto before = support::listing(taken.parent_path());
        const auto sample = archive("Sample", appId, "12");
        Installer installer(env(), changes_.callback());
        installer.enqueue({row(sample)});
        installer.waitForAll();
        EXPECT_EQ(changes_.last(appId), JobState::failed(c.expect));
        EXPECT_EQ(support::listing(taken.parent_path()), before);
    }
    std::ifstream kept(taken / "Contents/Info.plist");
    EXPECT_TRUE(kept.good());
}

// A name in the root taken by a link into a mount that does not answer: the job that meets it fails
// within the bound, naming it, and the others install. enqueue, cancel and cancelAll, which the
// window's thread calls, take effect while the look at the name is held: Stop All ends that job at
// once, though its thread stays for the bound.
TEST_F(InstallerTest, ANameTakenByALinkIntoAMountThatDoesNotAnswerFailsOnlyItsJob) {
    support::HungMount mount;
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    const auto taken = root() / "Sample.app";
    fs::create_directory_symlink(mount.path() / "Sample.app", taken);
    const std::string first = "com.quellmark.kestrin.a", second = "com.quellmark.kestrin.b",
                      stopped = "com.quellmark.kestrin.c";
    const auto sample = row(archive("Sample", appId, "12"));
    const auto rowA = row(archive("a", first, "12"), first);
    const auto rowB = row(archive("b", second, "12"), second);
    const auto rowC = row(archive("c", stopped, "12"), stopped);
    auto e = env();
    e.places = std::make_shared<platform::PlaceReader>(platform::PlaceReader::disk(), 3s);
    Installer installer(e, changes_.callback());
    installer.enqueue({sample});
    ASSERT_TRUE(support::eventually([&] {
        return std::ranges::count(mount.held(), support::HungMount::Held{"lookup", "Sample.app"}) > 0;
    }));
    // The look holds the job's thread, and with it the steps slot, for the bound: the jobs enqueued
    // now wait behind it.
    installer.cancelAll();
    EXPECT_EQ(changes_.last(appId), JobState::cancelled());
    installer.enqueue({rowA, rowB, rowC});
    installer.cancel(stopped);
    installer.waitForAll();
    EXPECT_EQ(changes_.last(appId), JobState::cancelled()) << "nothing after its end";
    EXPECT_EQ(changes_.last(first), JobState::installed(root() / "a.app"));
    EXPECT_EQ(changes_.last(second), JobState::installed(root() / "b.app"));
    EXPECT_EQ(changes_.last(stopped), JobState::cancelled());
    EXPECT_TRUE(fs::is_symlink(taken));
    // Tried again while the name still does not answer: the job fails, saying what does not answer.
    installer.enqueue({sample});
    installer.waitForAll();
    EXPECT_EQ(changes_.last(appId), JobState::failed(InstallFailure::nameNotAnswering(taken)));
}

TEST_F(InstallerTest, ProgressIsClampedAndLateReportsAreDropped) {
    const auto sample = archive("Sample", appId, "12");
    auto e = env();
    const auto copy = e.download;
    Installer::Report kept;
    e.download = [&](const platform::Url& source, const fs::path& destination,
                     const Installer::Report& report, std::int64_t bytes, std::stop_token stop,
                     const Downloader::Stored& stored) {
        kept = report;
        report(1.5);
        report(-0.2);
        report(std::nan(""));
        return copy(
            source, destination, [](double) {}, bytes, stop, stored);
    };
    e.verify = [&](auto&&...) { kept(0.7); };
    Installer installer(e, changes_.callback());
    installer.enqueue({row(sample)});
    installer.waitForAll();
    EXPECT_EQ(
        changes_.of(appId),
        (std::vector<JobState>{JobState::queued(), JobState::downloading(0), JobState::downloading(1),
                               JobState::downloading(0), JobState::downloading(0), JobState::verifying(),
                               JobState::installing(), JobState::installed(root() / "Sample.app")}));
}

TEST_F(InstallerTest, EnqueueSkipsIdentifiersWithARunningJob) {
    const auto sample = archive("Sample", appId, "12");
    Valve valve;
    int downloads = 0;
    auto e = env();
    const auto copy = e.download;
    e.download = [&](auto&&... arguments) {
        ++downloads;
        valve.wait({});
        return copy(arguments...);
    };
    Installer installer(e, changes_.callback());
    const OpenOnExit opener{valve};
    installer.enqueue({row(sample), row(sample)});
    ASSERT_TRUE(support::eventually([&] { return changes_.reached(appId, downloadingIndex); }));
    installer.enqueue({row(sample)});
    EXPECT_EQ(installer.jobIDs(), std::vector<std::string>{appId});
    valve.open();
    installer.waitForAll();
    EXPECT_EQ(downloads, 1);
    const auto states = changes_.of(appId);
    EXPECT_EQ(std::count(states.begin(), states.end(), JobState::queued()), 1);
    EXPECT_EQ(states.back(), JobState::installed(root() / "Sample.app"));
}

TEST_F(InstallerTest, CancellationEndsAJobInEachWaitingPhase) {
    const std::string ids[] = {"com.quellmark.kestrin.a", "com.quellmark.kestrin.b",
                               "com.quellmark.kestrin.c"};
    std::vector<Row> rows;
    for (const auto& id : ids) rows.push_back(row(archive(id.substr(id.rfind('.') + 1), id, "12"), id));
    Valve downloads;
    auto e = env();
    const auto copy = e.download;
    e.download = [&](const platform::Url& source, const fs::path& destination,
                     const Installer::Report& report, std::int64_t bytes, std::stop_token stop,
                     const Downloader::Stored& stored) {
        if (!downloads.wait(stop)) throw CancellationError{};
        return copy(source, destination, report, bytes, stop, stored);
    };
    Installer installer(e, changes_.callback());
    installer.enqueue({rows[0], rows[1]});
    ASSERT_TRUE(support::eventually([&] {
        return changes_.reached(ids[0], downloadingIndex) && changes_.reached(ids[1], downloadingIndex);
    }));
    installer.enqueue({rows[2]});
    EXPECT_EQ(staging().size(), 2u);

    installer.cancel(ids[2]);  // queued behind two downloads
    ASSERT_TRUE(support::eventually([&] { return changes_.last(ids[2]) == JobState::cancelled(); }));
    EXPECT_EQ(changes_.of(ids[2]), (std::vector<JobState>{JobState::queued(), JobState::cancelled()}));

    installer.cancel(ids[0]);  // during its download
    ASSERT_TRUE(support::eventually([&] { return changes_.last(ids[0]) == JobState::cancelled(); }));
    installer.cancel("com.quellmark.none");
    downloads.open();
    installer.waitForAll();
    EXPECT_EQ(changes_.last(ids[1]), JobState::installed(root() / "b.app"));
    EXPECT_EQ(support::listing(root()), std::set<std::string>{"b.app"});
    EXPECT_TRUE(staging().empty());
}

// A cancel ends a job waiting for the steps slot and one past it alike, at once: the checks that
// hold the second end it no sooner, and it then moves nothing into the root.
TEST_F(InstallerTest, CancellingEndsAJobAtTheStepsSlotAndPastIt) {
    const std::string first = "com.quellmark.kestrin.a", second = "com.quellmark.kestrin.b";
    const auto rowA = row(archive("a", first, "12"), first);
    const auto rowB = row(archive("b", second, "12"), second);
    Valve verifying;
    auto e = env();
    e.verify = [&](auto&&...) { verifying.wait({}); };
    Installer installer(e, changes_.callback());
    const OpenOnExit opener{verifying};
    installer.enqueue({rowA});
    ASSERT_TRUE(support::eventually([&] { return changes_.reached(first, verifyingIndex); }));
    installer.enqueue({rowB});
    ASSERT_TRUE(support::eventually([&] { return changes_.last(second) == JobState::downloading(1); }));
    installer.cancel(second);  // waiting for the steps slot
    ASSERT_TRUE(support::eventually([&] { return changes_.last(second) == JobState::cancelled(); }));
    installer.cancel(first);  // already verifying
    EXPECT_EQ(changes_.last(first), JobState::cancelled());
    verifying.open();
    installer.waitForAll();
    EXPECT_EQ(changes_.last(first), JobState::cancelled());
    EXPECT_TRUE(support::listing(root()).empty());
    EXPECT_TRUE(staging().empty());
}

// The last stop check comes before the copy is moved into the root. A cancel after it and before the
// move keeps the copy out of the root, and nothing is told of it; once the move has begun, the cancel
// comes too late and the job ends installed, never cancelled with the copy in the root.
TEST_F(InstallerTest, ACancelRightBeforeTheMoveLandsNothingAndOneDuringItLeavesTheJobInstalled) {
    enum class When { pastTheLastCheck, duringTheMove };
    const struct {
        const char* name;
        When when;
        JobState end;
        std::set<std::string> inRoot;
        int placedCount;
    } cases[] = {
        {"past the last stop check", When::pastTheLastCheck, JobState::cancelled(), {}, 0},
        {"once the move has begun",
         When::duringTheMove,
         JobState::installed(root() / "Sample.app"),
         {"Sample.app"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root());
        fs::create_directories(root());
        Changes changes;
        Installer* installer = nullptr;
        std::atomic<int> placed{0};
        auto e = env();
        // Asked twice before the download (the preflight, then the job) and a last time between the
        // last stop check and the move.
        e.installedBuild = [&, asked = std::make_shared<std::atomic<int>>(0)](const std::string& id) {
            if (++*asked == 3 && c.when == When::pastTheLastCheck) installer->cancel(id);
            return std::optional<std::string>{};
        };
        e.placed = [&](const platform::FileIdentity&) {
            ++placed;
            if (c.when == When::duringTheMove) installer->cancel(appId);
        };
        Installer made(e, changes.callback());
        installer = &made;
        made.enqueue({row(archive("Sample", appId, "12"))});
        made.waitForAll();
        EXPECT_EQ(changes.last(appId), c.end);
        EXPECT_EQ(std::ranges::count_if(changes.of(appId), [](const JobState& s) { return !s.isBusy(); }), 1);
        EXPECT_EQ(support::listing(root()), c.inRoot);
        EXPECT_EQ(placed.load(), c.placedCount)
            << "a refused copy's identity is let go only for a copy put in place";
        EXPECT_TRUE(staging().empty());
    }
}

// A download blocked in a write into a staging folder that stopped answering, which no stop request
// ends: Stop and Stop All end its job at once, the app may be installed again meanwhile, and the
// blocked thread, once let go, reports nothing more and removes its staging folder.
TEST_F(InstallerTest, AJobBlockedInAWriteEndsAtOnceAndReportsNothingAfter) {
    const struct {
        const char* name;
        bool all;
    } ways[] = {{"Stop", false}, {"Stop All", true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        fs::remove_all(root());
        fs::create_directories(root());
        Changes changes;
        const auto sample = row(archive("Sample", appId, "12"));
        Valve written;
        std::atomic<int> downloads{0};
        auto e = env();
        const auto copy = e.download;
        e.download = [&](const platform::Url& source, const fs::path& destination,
                         const Installer::Report& report, std::int64_t bytes, std::stop_token stop,
                         const Downloader::Stored& stored) {
            // As a write in the kernel, deaf to the stop request.
            if (++downloads == 1) written.wait({});
            return copy(source, destination, report, bytes, stop, stored);
        };
        Installer installer(e, changes.callback());
        const OpenOnExit opener{written};
        installer.enqueue({sample});
        // Its download is under way, not just announced: the job that is cancelled must be the one the
        // valve holds, whatever a loaded machine delays between the two.
        ASSERT_TRUE(support::eventually([&] { return downloads.load() == 1; }));
        ASSERT_TRUE(changes.reached(appId, downloadingIndex));
        if (way.all) {
            installer.cancelAll();
        } else {
            installer.cancel(appId);
        }
        EXPECT_EQ(changes.last(appId), JobState::cancelled());
        EXPECT_TRUE(installer.jobIDs().empty());

        installer.enqueue({sample});
        ASSERT_TRUE(support::eventually([&] { return installer.jobIDs().empty(); }));
        EXPECT_EQ(changes.last(appId), JobState::installed(root() / "Sample.app"));
        written.open();
        installer.waitForAll();
        const auto states = changes.of(appId);
        EXPECT_EQ(states.back(), JobState::installed(root() / "Sample.app")) << "nothing after its end";
        EXPECT_EQ(std::ranges::count_if(states, [](const JobState& state) { return !state.isBusy(); }), 2);
        EXPECT_EQ(support::listing(root()), std::set<std::string>{"Sample.app"});
        EXPECT_TRUE(staging().empty());
    }
}

TEST_F(InstallerTest, ReleasingTheInstallerCancelsItsJobsAndCleansUp) {
    const std::string ids[] = {"com.quellmark.kestrin.a", "com.quellmark.kestrin.b",
                               "com.quellmark.kestrin.c"};
    std::vector<Row> rows;
    for (const auto& id : ids) rows.push_back(row(archive(id.substr(id.rfind('.') + 1), id, "12"), id));
    Valve never;
    auto e = env();
    e.download = [&](const platform::Url&, const fs::path& destination, const Installer::Report&,
                     std::int64_t, std::stop_token stop,
                     const Downloader::Stored&) -> platform::Sha256::Digest {
        std::ofstream(destination) << "part";
        never.wait(stop);
        throw CancellationError{};
    };
    auto installer = std::make_unique<Installer>(e, changes_.callback());
    installer->enqueue(rows);
    ASSERT_TRUE(support::eventually([&] { return staging().size() == 2; }));
    installer.reset();
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(changes_.last(id), JobState::cancelled());
    }
    EXPECT_TRUE(support::listing(root()).empty());
    EXPECT_TRUE(staging().empty());
}

// An unpack tool that would run for ten minutes: the Installer's end stops it instead of waiting.
TEST_F(InstallerTest, ReleasingTheInstallerStopsARunningUnpackTool) {
    const auto tools = dir_.path() / "tools";
    const auto fifo = dir_.path() / "unpacking";
    fs::create_directories(tools);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(tools / "ditto") << "#!/bin/sh\necho >'" << fifo.string() << "'\nexec sleep 600\n";
    fs::permissions(tools / "ditto", fs::perms::owner_all);
    auto e = env();
    e.unpacker = Unpacker{tools};
    auto installer = std::make_unique<Installer>(e, changes_.callback());
    installer->enqueue({row(archive("a", appId, "12"))});
    std::ifstream(fifo).get();  // returns once the tool runs

    const auto begin = std::chrono::steady_clock::now();
    installer.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 60s);
    EXPECT_EQ(changes_.last(appId), JobState::cancelled());
    EXPECT_TRUE(support::listing(root()).empty());
    EXPECT_TRUE(staging().empty());
}

// Rank of a state along a job's way; a job never goes back.
int rank(const JobState& state) {
    return static_cast<int>(std::min<std::size_t>(state.value.index(), 4));
}

TEST_F(InstallerTest, FiftyJobsWithRandomCancellationsEachEndExactlyOnce) {
    constexpr int count = 50;
    std::vector<Row> rows;
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) {
        ids.push_back("com.quellmark.kestrin.app" + std::to_string(i));
        rows.push_back(row(archive("App" + std::to_string(i), ids.back(), "12"), ids.back()));
    }
    std::atomic<int> downloading{0}, mostDownloading{0}, verifying{0}, mostVerifying{0};
    const auto enter = [](std::atomic<int>& now, std::atomic<int>& most) {
        const int value = ++now;
        int seen = most.load();
        while (value > seen && !most.compare_exchange_weak(seen, value)) {
        }
    };
    auto e = env();
    const auto copy = e.download;
    e.download = [&](const platform::Url& source, const fs::path& destination,
                     const Installer::Report& report, std::int64_t bytes, std::stop_token stop,
                     const Downloader::Stored& stored) {
        enter(downloading, mostDownloading);
        const bool whole = pauseFor(
            std::chrono::microseconds(std::hash<std::string>{}(source.absoluteString()) % 2000), stop);
        --downloading;
        if (!whole) throw CancellationError{};
        return copy(source, destination, report, bytes, stop, stored);
    };
    e.verify = [&](auto&&...) {
        enter(verifying, mostVerifying);
        std::this_thread::sleep_for(100us);
        --verifying;
    };
    Installer installer(e, changes_.callback());
    installer.enqueue(rows);
    std::mt19937 random(2026);
    for (int i = 0; i < count / 2; ++i) {
        installer.cancel(ids[random() % count]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    }
    installer.waitForAll();

    EXPECT_LE(mostDownloading, 2);
    EXPECT_LE(mostVerifying, 1);
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        const auto states = changes_.of(id);
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.front(), JobState::queued());
        EXPECT_EQ(std::count_if(states.begin(), states.end(), [](const auto& s) { return !s.isBusy(); }), 1);
        EXPECT_FALSE(states.back().isBusy());
        EXPECT_TRUE(std::is_sorted(states.begin(), states.end(),
                                   [](const auto& a, const auto& b) { return rank(a) < rank(b); }));
        EXPECT_EQ(installer.states().at(id), states.back());
        const auto app = "App" + id.substr(id.rfind("app") + 3) + ".app";
        EXPECT_EQ(fs::exists(root() / app), std::holds_alternative<JobState::Installed>(states.back().value))
            << "in the root exactly when reported installed";
    }
    EXPECT_TRUE(installer.jobIDs().empty());
    EXPECT_TRUE(staging().empty());
}

TEST_F(InstallerTest, StagingFolderIsMarkedAndOnTheRootsVolumeOutsideIt) {
    const auto folder = Installer::makeStaging(root() / "deeper");
    EXPECT_TRUE(fs::is_directory(root() / "deeper"));
    EXPECT_EQ(support::listing(folder), std::set<std::string>{".porvalis-staging"});
    EXPECT_TRUE(fs::relative(folder, root()).string().starts_with(".."));
    struct stat a {
    }, b{};
    ASSERT_EQ(::stat(folder.c_str(), &a), 0);
    ASSERT_EQ(::stat(root().c_str(), &b), 0);
    EXPECT_EQ(a.st_dev, b.st_dev);
    EXPECT_NE(Installer::makeStaging(root()), folder);
}

// The temporary folder is shared: a name another account made there first, whatever it made,
// neither refuses an install nor moves its staging elsewhere. Root hands a folder to `nobody` in the
// case marked for it.
TEST_F(InstallerTest, AStagingNameAnotherAccountTookFirstRefusesNoInstall) {
    const auto sample = archive("Sample", appId, "12");
    const auto taken = stagingPlace() / ("porvalis-staging-" + std::to_string(::getuid()));
    const struct {
        const char* name;
        bool needsRoot;
        std::function<void()> take;
    } cases[] = {
        {"a file", false, [&] { std::ofstream(taken) << "x"; }},
        {"a link to a folder elsewhere", false,
         [&] {
             fs::create_directories(dir_.path() / "elsewhere");
             fs::create_directory_symlink(dir_.path() / "elsewhere", taken);
         }},
        {"a folder everyone writes to", false,
         [&] {
             fs::create_directory(taken);
             fs::permissions(taken, fs::perms::all);
         }},
        {"another account's folder", true,
         [&] {
             fs::create_directory(taken);
             EXPECT_EQ(::chown(taken.c_str(), 65534, 65534), 0);
         }},
    };
    bool skipped = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) {
            skipped = true;
            continue;
        }
        fs::remove_all(root());
        fs::create_directory(root());
        fs::remove_all(taken);
        c.take();
        const auto folder = Installer::makeStaging(root());
        EXPECT_EQ(folder.parent_path(), stagingPlace());
        fs::remove_all(folder);
        Installer installer(env(), {});
        installer.enqueue({row(sample)});
        installer.waitForAll();
        EXPECT_EQ(installer.states().at(appId), JobState::installed(root() / "Sample.app"));
    }
    fs::remove_all(taken);
    if (skipped) GTEST_SKIP() << "the case that hands the name to another user needs root";
}

TEST_F(InstallerTest, SweepRemovesOnlyMarkedFoldersOlderThanTheAge) {
    const auto now = std::chrono::system_clock::now();
    const auto age = [&](const fs::path& folder, std::chrono::seconds seconds) {
        fs::last_write_time(folder, std::chrono::file_clock::from_sys(now - seconds));
    };
    const auto old = Installer::makeStaging(root());
    const auto exact = Installer::makeStaging(root());
    const auto fresh = Installer::makeStaging(root());
    const auto former = Installer::makeStaging(root());
    fs::rename(former / ".porvalis-staging", former / ".glimmet-staging");
    const auto unmarked = old.parent_path() / "someone-else";
    fs::create_directory(unmarked);
    // What a crash left in the place of a fixed name the hub once made in the temporary folder.
    const auto formerPlace = stagingPlace() / ("porvalis-staging-" + std::to_string(::getuid()));
    const auto crashed = formerPlace / "porvalis-Ab12Cd";
    fs::create_directories(crashed);
    fs::permissions(formerPlace, fs::perms::owner_all);
    fs::permissions(crashed, fs::perms::owner_all);
    std::ofstream(crashed / ".porvalis-staging") << "";
    age(crashed, 86401s);
    age(old, 86401s);
    age(exact, 86400s);
    age(former, 90000s);
    age(unmarked, 900000s);

    auto removed = Installer::sweepStaging(platform::PlaceReader::live(), root(), now, 86400s);
    std::sort(removed.begin(), removed.end());
    auto expected = std::vector<fs::path>{old, former, crashed};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    EXPECT_EQ(support::listing(old.parent_path()),
              (std::set<std::string>{exact.filename().string(), fresh.filename().string(), "someone-else"}));
}

TEST_F(InstallerTest, TheSweepMakesNothing) {
    const auto now = std::chrono::system_clock::now();
    const auto missing = dir_.path() / "missing" / "Applications";
    EXPECT_TRUE(Installer::sweepStaging(platform::PlaceReader::live(), missing, now, 86400s).empty());
    EXPECT_TRUE(Installer::sweepStaging(platform::PlaceReader::live(), root(), now, 86400s).empty());
    EXPECT_FALSE(fs::exists(dir_.path() / "missing"));
    EXPECT_TRUE(support::listing(stagingPlace()).empty());

    // A root yet to be made still has its old staging folders swept, and nothing else made.
    const auto old = Installer::makeStaging(root());
    fs::last_write_time(old, std::chrono::file_clock::from_sys(now - 86401s));
    EXPECT_EQ(Installer::sweepStaging(platform::PlaceReader::live(), missing, now, 86400s),
              std::vector<fs::path>{old});
    EXPECT_FALSE(fs::exists(dir_.path() / "missing"));
    EXPECT_TRUE(staging().empty());
}

// The sweep reads the root for its volume, each staging place for its items and each staging folder
// for itself: what does not answer is marked where the read was stuck, here the mount's top, whose
// look-up of a staging folder or of the root hangs, never the folder that holds the mount.
TEST_F(InstallerTest, TheSweepMarksWhatDidNotAnswer) {
    const auto name = ".porvalis-staging-" + std::to_string(::getuid()) + "-Ab12Cd";
    support::HungMount mount({.listed = {"Applications", name}});
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    const struct {
        const char* name;
        fs::path root, silent, answering;
    } cases[] = {
        {"a staging folder", mount.path(), mount.path() / name, mount.path().parent_path()},
        {"the root", mount.path() / "Applications", mount.path(), mount.path().parent_path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // What answers must do so within the bound on a loaded machine: each request to the mount is
        // a round trip to its server.
        const platform::PlaceReader places(platform::PlaceReader::disk(), 2s);
        EXPECT_TRUE(
            Installer::sweepStaging(places, c.root, std::chrono::system_clock::now(), 86400s).empty());
        EXPECT_FALSE(places.answers(c.silent));
        EXPECT_TRUE(places.answers(c.answering));
    }
}

TEST_F(InstallerTest, AKilledInstallLeavesNothingInTheRootAndTheSweepTakesItsFolder) {
    const auto sample = archive("Sample", appId, "12");
    auto e = env();
    e.download = [](const platform::Url&, const fs::path& destination, const Installer::Report&, std::int64_t,
                    std::stop_token, const Downloader::Stored&) -> platform::Sha256::Digest {
        std::ofstream(destination) << "part of an archive";
        for (;;) ::pause();
    };
    const Row r = row(sample);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The parent's threads do not follow the fork: the child reads through a layer of its own.
        e.places = std::make_shared<platform::PlaceReader>(platform::PlaceReader::disk(),
                                                           platform::PlaceReader::liveWait);
        Installer installer(e, {});
        installer.enqueue({r});
        for (;;) ::pause();
    }
    const auto parent = stagingPlace();
    const bool downloading = support::eventually([&] {
        const auto folders = staging();
        return folders.size() == 1 && fs::exists(parent / *folders.begin() / "download.zip");
    });
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(downloading);

    EXPECT_TRUE(support::listing(root()).empty());
    const auto left = parent / *staging().begin();
    EXPECT_TRUE(Installer::sweepStaging(platform::PlaceReader::live(), root(),
                                        std::chrono::system_clock::now(), 86400s)
                    .empty());
    fs::last_write_time(left, fs::last_write_time(left) - 86401s);
    EXPECT_EQ(Installer::sweepStaging(platform::PlaceReader::live(), root(), std::chrono::system_clock::now(),
                                      86400s),
              std::vector<fs::path>{left});
    EXPECT_TRUE(staging().empty());
}

// ditto, unpacking a zip while it arrives, ends before it is told the archive is whole, or takes
// nothing it is told for the stall bound: the job ends at once with why, nothing in the root, whatever
// the download's size (a download of 512 MiB tells ditto far more lines than its input holds); a
// cancel ends it too. The download goes on until it is stopped, as a large one would.
TEST_F(InstallerTest, AnUnpackHelperThatEndsOrStallsEndsTheInstallAtOnce) {
    constexpr std::int64_t large = std::int64_t{512} << 20;
    const auto sample = archive("Sample", appId, "12");
    auto largeRow = row(sample);
    largeRow.download->bytes = large;
    Valve told;
    const auto endless = [&told](const platform::Url&, const fs::path& destination, const Installer::Report&,
                                 std::int64_t bytes, std::stop_token stop,
                                 const Downloader::Stored& stored) -> platform::Sha256::Digest {
        const fs::path part = destination.string() + ".part";
        support::write(part, "PK");
        for (std::int64_t n = 0; n < bytes && !stop.stop_requested(); n += 64 << 10) stored(part, n);
        told.open();
        Valve never;
        never.wait(stop);
        throw CancellationError{};
    };
    const auto unexpected = [](const std::string& detail) {
        return "failed(verification(\"unexpected contents: tool(\"ditto " + detail;
    };
    const OpenOnExit opener{told};
    const struct {
        const char* name;
        std::string script;
        std::chrono::milliseconds bound;
        bool whole;          // the download stores the whole archive and ends, else it goes on until stopped
        bool cancel;         // cancelled once the download told ditto every line
        std::string expect;  // the end state's description, or its start
    } cases[] = {
        {"ends at once", "echo 'out of memory' >&2; exit 3", Unpacker::defaultStallBound, false, false,
         unexpected("3: out of memory")},
        {"is killed at once", "kill -KILL $$", Unpacker::defaultStallBound, false, false, unexpected("9: ")},
        {"stalls while the archive arrives", "exec sleep 600", 300ms, false, false,
         unexpected("stalled: it took nothing of its input for 300 ms")},
        {"stalls once the archive is whole", "exec sleep 600", 300ms, true, false,
         unexpected("stalled: it took nothing of its input for 300 ms")},
        {"takes nothing and is cancelled", "exec sleep 600", Unpacker::defaultStallBound, false, true,
         "cancelled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Changes changes;
        auto e = env();
        e.unpacker = standIn(c.script, c.bound);
        if (c.whole)
            e.download = arriving();
        else
            e.download = endless;
        Installer installer(e, changes.callback());
        installer.enqueue({c.whole ? row(sample) : largeRow});
        if (c.cancel) {
            told.wait({});
            installer.cancel(appId);
        }
        installer.waitForAll();
        const auto end = changes.last(appId)->description();
        EXPECT_TRUE(end.starts_with(c.expect)) << end;
        EXPECT_EQ(std::ranges::count_if(changes.of(appId), [](const JobState& s) { return !s.isBusy(); }), 1);
        EXPECT_TRUE(support::listing(root()).empty());
        EXPECT_TRUE(staging().empty());
    }
}

// ditto hears that the archive is whole ("end") only once the download's size and digest hold; with
// a wrong digest it never does, and takes the archive for one that will never be whole.
TEST_F(InstallerTest, DittoIsToldTheArchiveIsWholeOnlyOnceItsDigestHolds) {
    const auto sample = archive("Sample", appId, "12");
    auto wrongDigest = row(sample);
    wrongDigest.download->sha256 = std::string(64, '0');
    const auto heard = dir_.path() / "heard";
    const struct {
        const char* name;
        Row row;
        std::string expect;
        bool toldWhole;
    } cases[] = {
        {"the right digest", row(sample), "failed(verification(\"unexpected contents: *", true},
        {"a wrong digest", wrongDigest, "failed(checksum)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(heard);
        Changes changes;
        auto e = env();
        // Writes nothing: the job cannot install.
        e.unpacker = standIn("cat >'" + heard.string() + "'; exit 1");
        // Returns once ditto has heard the last count, told at once: an "end" told with it would be heard.
        e.download = [&, fetch = arriving()](auto&&... arguments) {
            const auto digest = fetch(arguments...);
            const auto last = "\n" + std::to_string(sample.bytes) + "\n";
            support::eventually(
                [&] { return ("\n" + support::read(heard)).find(last) != std::string::npos; });
            return digest;
        };
        {
            Installer installer(e, changes.callback());
            installer.enqueue({c.row});
            installer.waitForAll();
        }
        const auto end = changes.last(appId)->description();
        EXPECT_TRUE(end.starts_with(c.expect.substr(0, c.expect.find('*')))) << end;
        std::vector<std::string> lines;
        std::istringstream in(support::read(heard));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_GE(lines.size(), c.toldWhole ? 2u : 1u);
        EXPECT_EQ(std::ranges::count(lines, "end"), c.toldWhole ? 1 : 0);
        // The last count is the whole archive's, told at once.
        EXPECT_EQ(lines[lines.size() - (c.toldWhole ? 2 : 1)], std::to_string(sample.bytes));
        EXPECT_TRUE(staging().empty());
    }
}

// Where ditto says the archive cannot be expanded as it arrives, having read what it was told or
// before reading any of it, the archive is unpacked once it is whole, and the app is installed.
TEST_F(InstallerTest, AnArchiveThatCannotBeExpandedAsItArrivesIsUnpackedOnceWhole) {
    const struct {
        const char* name;
        std::string script;
    } cases[] = {
        {"once told all", "if [ \"$3\" = -stream ]; then cat >/dev/null; exit 69; fi; exec \"$real\" \"$@\""},
        {"before reading any", "if [ \"$3\" = -stream ]; then exit 69; fi; exec \"$real\" \"$@\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root());
        fs::create_directories(root());
        Changes changes;
        auto e = env();
        e.unpacker = standIn(c.script);
        e.download = arriving();
        {
            Installer installer(e, changes.callback());
            installer.enqueue({row(archive("Sample", appId, "12"))});
            installer.waitForAll();
        }
        EXPECT_EQ(changes.last(appId), JobState::installed(root() / "Sample.app"));
        EXPECT_EQ(support::listing(root()), std::set<std::string>{"Sample.app"});
        EXPECT_TRUE(staging().empty());
    }
}

}  // namespace
}  // namespace porvalis
