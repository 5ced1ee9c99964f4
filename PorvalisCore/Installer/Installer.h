#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Crypto/Sha256.h"
#include "Platform/Executors/Executor.h"
#include "Platform/Files/FileIdentity.h"
#include "Platform/Files/Volume.h"
#include "Platform/Log/Logger.h"
#include "Platform/Url/Url.h"
#include "Platform/Workspace/PlaceReader.h"
#include "PorvalisCore/Catalog/PorvalisCatalog.h"
#include "PorvalisCore/Installed/InstallRoot.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "PorvalisCore/Installer/Downloader.h"
#include "PorvalisCore/Installer/Gate.h"
#include "PorvalisCore/Installer/InstallFailure.h"
#include "PorvalisCore/Installer/JobState.h"
#include "PorvalisCore/Unpack/Unpacker.h"

namespace porvalis {

// Turns catalog rows into installed apps, one job per app identifier: preflight, download into a
// staging folder on the root's volume, digest, unpacking, signature and bundle checks, and an
// exclusive rename into the root, so that nothing there is ever replaced. State sits under one
// lock; downloads, hashing, unpacking, checks and every look at the file system run on the jobs'
// own threads outside it. Every state of a job goes out through the change callback, in order, and
// every job ends in exactly one end state: no error leaves the Installer.
class Installer {
public:
    using Report = std::function<void(double fraction)>;

    // Everything that touches the system or the network. None is called with the Installer's lock
    // held, so enqueue, cancel and cancelAll, which the window's thread calls, never wait on a place.
    // download, installedBuild, verify and the unpacker run on the job's own thread. judgeRoot,
    // freeSpace and staging, like the final rename and the look at a name taken in the root, read a
    // place that may not answer: they run through `places` (PlaceReader::read) on its threads, each
    // waited for up to its bound, and may outlive the job and the Installer, so they hold copies of
    // what they use. A job whose place has not answered in time fails naming it (rootNotAnswering;
    // nameNotAnswering for what takes the app's name in the root); one cancelled ends at once,
    // whatever it waits on (cancel).
    struct Env {
        std::filesystem::path root;
        CodeCheck::Policy policy = CodeCheck::Policy::release;
        // When it returns, `destination` holds the whole archive, and the answer is the digest of
        // exactly the bytes written there, which is checked against the catalog. Throws
        // InstallFailure, CancellationError, or anything else (counted as offline).
        // `expectedBytes` is the catalog's size, so that a longer body is cut off before it fills
        // the disk. `stored` follows the file the body is stored in as it grows (Downloader::fetch),
        // so that a zip archive is unpacked while it arrives; a download that never tells it leaves
        // the unpack until the archive is whole. `stop` is requested when the job is cancelled, and
        // when that unpack failed (its helper ended or stalled), which then ends the job.
        std::function<platform::Sha256::Digest(
            const platform::Url& source, const std::filesystem::path& destination, const Report& report,
            std::int64_t expectedBytes, std::stop_token stop, const Downloader::Stored& stored)>
            download;
        std::function<std::optional<std::int64_t>(const std::filesystem::path& folder)> freeSpace =
            &platform::Volume::freeBytes;
        // The root's verdict. It walks the folders above the root, which a mount that hangs holds;
        // one judgement of a root is under way however many jobs ask.
        std::function<InstallRoot::Verdict(const std::filesystem::path& folder)> judgeRoot =
            &InstallRoot::judge;
        platform::SystemVersion os;
        std::function<std::optional<std::string>(const std::string& id)> installedBuild;
        // Told the folder of each copy a job has put in place, held across the move, which keeps it;
        // on a thread of the job's move, without the Installer's lock. None: nobody is told.
        std::function<void(const platform::FileIdentity& folder)> placed;
        std::function<std::filesystem::path(const std::filesystem::path& root)> staging =
            &Installer::makeStaging;
        // Throws when the bundle's signature is not acceptable. `written`: the digests of the app's
        // files from the unpack, in the job's own staging folder (CodeCheck::verify); none where the
        // unpack gave none, and the files are read back.
        std::function<void(const std::filesystem::path& app, const std::string& id, CodeCheck::Policy policy,
                           std::shared_ptr<const platform::WrittenDigests> written)>
            verify;
        std::string subsystem;
        // Where the ditto and hdiutil helpers live, which unpack the archives.
        Unpacker unpacker;
        // How the root and the names in it are read: PlaceReader::live() in the application, a
        // reader of a test's own in tests. Shared: a read waited for no longer runs on, and may
        // outlive its job and the Installer.
        std::shared_ptr<const platform::PlaceReader> places = livePlaces();

        // The application's value without its own closure, `installedBuild`:
        // Downloader::fetch, CodeCheck::verify, the platform's version, the default free space and
        // staging, and the helpers in `helpers`.
        static Env live(std::filesystem::path root, std::string subsystem, std::filesystem::path helpers);
        // PlaceReader::live(), which is never destroyed.
        static std::shared_ptr<const platform::PlaceReader> livePlaces();
    };

    // Called for every state of every job, in order, with the Installer's lock held: it must
    // return quickly and never call back into the Installer.
    using OnChange = std::function<void(const std::string& id, const JobState& state)>;

    // The application's change callback: hands each change to `deliver` through the main-thread
    // executor and returns at once, so that no job ever waits for the interface. `deliver`
    // holds its model weakly and does nothing once the model is gone.
    static OnChange onMain(platform::Executor main, OnChange deliver);

    Installer(Env env, OnChange onChange);
    // Cancels every job and waits until each thread has ended and cleaned up after itself: one making
    // its staging folder or moving its copy into the root, on a place that stopped answering, takes
    // up to the place reader's bound, and one blocked writing into a staging folder that stopped
    // answering until that folder answers (the program's end does not wait for it: BoundedEnd).
    ~Installer();
    Installer(const Installer&) = delete;
    Installer& operator=(const Installer&) = delete;

    const Env& env() const { return env_; }
    // The last state of every app seen; entries are overwritten, never removed.
    std::map<std::string, JobState> states() const;

    // Starts one job per row whose identifier has no running job. Returns at once.
    void enqueue(const std::vector<PorvalisCatalog::Row>& rows);
    // Ends the job at once, whatever it waits on (a slot, a place that does not answer, a write into
    // a staging folder that stopped answering, an unpack): it reports cancelled now and nothing
    // after. Its thread stops as soon as what it waits on lets it, moves nothing into the root, and
    // removes its staging folder; a new job of the app may start meanwhile. Once the job has begun to
    // move its copy into the root, the cancel comes too late: the job reports how the move ended
    // (installed), never cancelled with the copy in place, unless the move moved nothing (a name
    // taken), when it reports cancelled.
    void cancel(const std::string& id);
    // cancel for every job.
    void cancelAll();
    // Identifiers of the running jobs, in ascending order.
    std::vector<std::string> jobIDs() const;
    // Returns when no job is left and every ended job's thread is done.
    void waitForAll();

    bool isInstalledSameOrNewer(const PorvalisCatalog::Row& row) const;
    // The first reason not to install, in this order: an older build installed, no download,
    // too old a system, a root that does not answer, is not writable or other users can change (its
    // verdict), a volume whose figures do not answer, less free space than three times the size.
    // Waits for the root up to the place reader's bound: call it off the main thread. Throws
    // CancellationError when `stop` is requested while it waits.
    std::optional<InstallFailure> preflight(const PorvalisCatalog::Row& row, std::stop_token stop = {}) const;

    // A new folder on the root's volume, outside the root, holding only the marker file, under a
    // name no one had before it: no other account can take it first. Throws std::system_error.
    static std::filesystem::path makeStaging(const std::filesystem::path& root);
    // Removes marked staging folders of the root's volume last modified more than `maxAge`
    // before `now`, and a place they leave empty; answers the folders it removed. Makes nothing,
    // neither the root nor a staging place. Reads through `places`, each read keyed at what it looks
    // at (the root for its volume, a staging place for its items, a staging folder for itself), so
    // that one that does not answer is marked itself (PlaceReader::answers): a staging folder never
    // the root, nor the root a staging place. Any thread but the window's.
    static std::vector<std::filesystem::path> sweepStaging(const platform::PlaceReader& places,
                                                           const std::filesystem::path& root,
                                                           std::chrono::system_clock::time_point now,
                                                           std::chrono::seconds maxAge);

    // How old a staging folder must be before the sweep at launch removes it.
    static constexpr std::chrono::seconds stagingMaxAge{86400};

    static constexpr const char* stagingMarker = ".porvalis-staging";
    // The marker of staging folders left by the hub under its former name.
    static constexpr const char* formerStagingMarker = ".glimmet-staging";

private:
    // Whether a job's copy may still go into the root: a cancel stops it unless the move has begun,
    // which it does right before its rename; a rename that moved nothing opens it again, or, when a
    // cancel came during the move, ends the job as cancelled.
    enum class Move { open, stopped, begun, cancelledDuring };

    struct Job {
        // Shared with the move, which runs on a thread of the place reader and may outlive the job.
        std::shared_ptr<std::atomic<Move>> move = std::make_shared<std::atomic<Move>>(Move::open);
        std::atomic<bool> ended{false};
        std::jthread thread;  // last: joined before `ended` goes away
    };

    void run(const PorvalisCatalog::Row& row, const Job& job, std::stop_token stop);
    // cancel of a running job, unless its move into the root has begun.
    void cancelLocked(const std::string& id, Job& job);
    // Whether `job` is still the running job of `id`: nothing of a job a cancel ended is reported.
    bool runsLocked(const std::string& id, const Job& job) const;
    // Records the end state, reports it, forgets the job and logs the end, while the job runs.
    void finish(const std::string& id, const Job& job, JobState state);
    void finishLocked(const std::string& id, JobState state);
    // Applies a download fraction while the job is still downloading; later reports are dropped.
    void progress(const std::string& id, const Job& job, double fraction);
    void setState(const std::string& id, const Job& job, JobState state);
    void setStateLocked(const std::string& id, JobState state);

    const Env env_;
    const OnChange onChange_;
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::map<std::string, std::unique_ptr<Job>> jobs_;
    std::vector<std::unique_ptr<Job>> retired_;
    std::map<std::string, JobState> states_;
    Gate downloads_{2};
    Gate steps_{1};
    platform::Logger log_;
};

}  // namespace porvalis
