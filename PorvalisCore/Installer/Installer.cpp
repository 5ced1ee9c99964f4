#include "PorvalisCore/Installer/Installer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <exception>
#include <limits>
#include <system_error>
#include <utility>
#include <variant>

#include "Platform/Crypto/Sha256.h"
#include "Platform/Files/FileDescriptor.h"
#include "Platform/Files/HeldFolder.h"
#include "Platform/Files/OthersCanChange.h"
#include "Platform/Files/RemoveTree.h"
#include "Platform/Files/Rename.h"
#include "Platform/Files/ResolvedPath.h"
#include "Platform/Files/Volume.h"
#include "Platform/Files/XdgFolders.h"
#include "Platform/Text/NumericCompare.h"
#include "Platform/Workspace/ReadKind.h"
#include "PorvalisCore/Installer/Downloader.h"
#include "PorvalisCore/Unpack/BundleFacts.h"
#include "PorvalisCore/Unpack/CancellationError.h"
#include "PorvalisCore/Unpack/StreamingUnpack.h"

namespace porvalis {
namespace fs = std::filesystem;
using Row = PorvalisCatalog::Row;

namespace {

// The build of a catalog row as the text that installed builds are compared with.
bool isBefore(const std::string& installed, std::int64_t catalogBuild) {
    return platform::compareNumeric(installed, std::to_string(catalogBuild)) < 0;
}

// A read of a place through `places` whose result no one wants once `stop` came: it then throws
// CancellationError at once, and the read runs on to its answer or its bound.
template <typename Result>
std::optional<Result> readPlace(const platform::PlaceReader& places, std::string_view kind,
                                const fs::path& place, std::function<Result()> work,
                                std::stop_token stop = {}) {
    const auto read = places.start<Result>(kind, place, std::move(work));
    if (!read.wait(std::move(stop))) throw CancellationError{};
    return read.get();
}

// One slot of a gate, given back exactly once: by give() where the job's order wants it, or
// when the job unwinds.
class Slot {
public:
    explicit Slot(Gate& gate) : gate_(gate) {}
    ~Slot() { give(); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    bool take(std::stop_token stop) { return held_ = gate_.acquire(std::move(stop)); }
    void give() {
        if (held_) gate_.release();
        held_ = false;
    }

private:
    Gate& gate_;
    bool held_ = false;
};

// The names of this user's staging places. In a folder others may write to (the temporary folder,
// a volume's top), each job's folder is made there under a fresh name that starts with the
// prefix: a fixed name there is one another account could make first, which would refuse every
// install on that volume. In the user's own cache folder, the jobs' folders sit in one place of a
// fixed name. The fixed names the hub once used in the shared folders are still swept.
struct StagingPlaceNames {
    std::string temporaryPrefix, cache, topPrefix, formerTemporary, formerTop;
};

StagingPlaceNames stagingPlaceNames() {
    const auto user = std::to_string(::getuid());
    return {"porvalis-staging-" + user + "-", "porvalis-staging", ".porvalis-staging-" + user + "-",
            "porvalis-staging-" + user, ".porvalis-staging-" + user};
}

// Removes a staging place of a fixed name once it holds nothing: nothing of a job may stay, and a
// former place at a volume's top may lie in the root itself (an Applications folder that is a volume
// of its own). A place that holds another job's folder stays; a job that made a place just as it
// went makes it again (makeStaging).
void removeEmptyPlace(const fs::path& place) {
    const auto names = stagingPlaceNames();
    const auto name = place.filename();
    if (name == names.cache || name == names.formerTemporary || name == names.formerTop)
        ::rmdir(place.c_str());
}

// A job's staging folder, removed with everything left in it, and its place once empty, on every way
// out of the job.
class StagingFolder {
public:
    StagingFolder() = default;
    ~StagingFolder() { remove(); }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    void set(fs::path path) { path_ = std::move(path); }
    const fs::path& path() const { return path_; }
    void remove() {
        if (path_.empty()) return;
        platform::removeTree(path_);
        removeEmptyPlace(path_.parent_path());
        path_.clear();
    }
    // Leaves the folder where it is, for the sweep.
    void keep() { path_.clear(); }

private:
    fs::path path_;
};

// The failure of a job whose unpack failed with `error`. A write the system refused says nothing of
// the archive: the copy was never checked.
InstallFailure unpackFailure(const std::exception& error, const PorvalisCatalog::Download& download) {
    if (const auto* failure = dynamic_cast<const Unpacker::Failure*>(&error)) {
        if (std::holds_alternative<Unpacker::Failure::OutOfSpace>(failure->value()))
            return InstallFailure::notEnoughSpaceFor(download.bytes);
        if (std::holds_alternative<Unpacker::Failure::WriteFailed>(failure->value()))
            return InstallFailure::notWritable();
    }
    return InstallFailure::verification(std::string("unexpected contents: ") + error.what());
}

// The digest, unpacking, signature and bundle checks; the first failing one wins. `digest` is the
// download's digest of the bytes it wrote to `archive`. The unpack that ran while the archive arrived,
// if any, is told the archive is whole only once the digest holds; where it could not unpack the
// archive, the archive is unpacked now.
std::variant<fs::path, InstallFailure> checkArchive(const Installer::Env& env, const Row& row,
                                                    const PorvalisCatalog::Download& download,
                                                    const platform::Sha256::Digest& digest,
                                                    const fs::path& archive, const fs::path& staging,
                                                    StreamingUnpack* streaming, std::stop_token stop) {
    if (digest.hex() != download.sha256 || digest.bytes != download.bytes) return InstallFailure::checksum();

    Unpacker::Unpacked unpacked;
    try {
        auto streamed = streaming ? streaming->finish() : std::nullopt;
        unpacked = streamed ? std::move(*streamed)
                            : env.unpacker.unpack(archive, download.kind, staging, std::move(stop));
    } catch (const std::exception& error) {
        return unpackFailure(error, download);
    }
    const auto& app = unpacked.app;
    try {
        env.verify(app, row.id, env.policy, unpacked.written);
    } catch (const std::exception& error) {
        return InstallFailure::verification(std::string("signature: ") + error.what());
    }
    const auto facts = BundleFacts::read(app);
    if (!facts || facts->id != row.id) return InstallFailure::verification("wrong id");
    if (platform::compareNumeric(facts->build, std::to_string(row.build)) != 0)
        return InstallFailure::verification("wrong build " + facts->build);
    return app;
}

// A folder of ours alone: a real folder (not a link), owned by this user and writable by nobody
// else, since it may sit in a shared place.
bool isOwnFolder(const fs::path& folder) {
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The same, made when missing.
bool ownFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return isOwnFolder(folder);
}

// A folder that holds jobs' staging folders: those named `prefix` and a fresh ending. `shared` when
// others may write to it: each job's folder must then be a folder of ours alone, and the place
// itself is never made nor removed.
struct StagingPlace {
    fs::path folder;
    std::string prefix;
    bool shared = false;
};

// The deepest existing folder of `path`, or `path` itself.
fs::path nearestExisting(fs::path path) {
    while (!platform::Volume::of(path) && path.has_relative_path()) path = path.parent_path();
    return path;
}

// The volume of an install root, on which its staging places must lie, and that volume's top folder.
// A root yet to be made lies on its deepest existing folder's volume.
struct StagingVolume {
    dev_t device{};
    fs::path top;
};

// Reads the root and the folders above it alone. Throws std::system_error.
StagingVolume stagingVolume(const fs::path& root) {
    const auto existing = nearestExisting(fs::weakly_canonical(root));
    const auto device = platform::Volume::of(existing);
    if (!device) throw std::system_error(errno, std::generic_category(), root.string());
    return {*device, platform::Volume::top(existing).value_or(existing)};
}

// A place that may hold staging folders: one only while `base` lies on the root's volume.
struct StagingCandidate {
    StagingPlace place;
    fs::path base;
    // The base's nearest existing folder decides: the cache folder may not be there yet.
    bool nearest = false;
    // In a shared place, the name of the place the hub once made there, still swept.
    std::string former = {};

    // Reads the base alone.
    bool onVolume(dev_t device) const {
        return platform::Volume::isOn(nearest ? nearestExisting(base) : base, device);
    }
};

// The places, in order of preference, for this user's item-replacement folders of the root's
// volume, so that the final rename never crosses volumes and nothing of a job ever sits in the
// root: the temporary folder, or the cache folder, else the volume's top, each while it lies on
// that volume. Told by their names alone: nothing is read.
std::vector<StagingCandidate> stagingCandidates(const StagingVolume& volume) {
    const auto names = stagingPlaceNames();
    const auto temporary = platform::temporaryFolder();
    std::vector<StagingCandidate> candidates{
        {{temporary, names.temporaryPrefix, true}, temporary, false, names.formerTemporary}};
    try {
        const auto cache = platform::xdgCacheHome();
        candidates.push_back({{cache / names.cache, "porvalis-"}, cache, true});
    } catch (const std::system_error&) {
        // No home folder: the other places remain.
    }
    candidates.push_back({{volume.top, names.topPrefix, true}, volume.top, false, names.formerTop});
    return candidates;
}

// The staging places of the root's volume, in order of preference. Nothing is made.
std::vector<StagingPlace> stagingPlaces(const fs::path& root) {
    const auto volume = stagingVolume(root);
    std::vector<StagingPlace> places;
    for (const auto& candidate : stagingCandidates(volume)) {
        if (candidate.onVolume(volume.device)) places.push_back(candidate.place);
    }
    return places;
}

// The items of `folder`; none when it cannot be listed.
std::vector<fs::path> itemsOf(const fs::path& folder) {
    std::vector<fs::path> items;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        items.push_back(it->path());
    return items;
}

// Removes the staging folder `folder` when it is ours alone, marked, and last modified more than
// `maxAge` before `now`; whether it did. Reads the folder alone.
bool sweepFolder(const fs::path& folder, std::chrono::system_clock::time_point now,
                 std::chrono::seconds maxAge) {
    if (!isOwnFolder(folder)) return false;
    std::error_code ignored;
    if (!fs::exists(folder / Installer::stagingMarker, ignored) &&
        !fs::exists(folder / Installer::formerStagingMarker, ignored))
        return false;
    std::error_code dateError;
    const auto modified = fs::last_write_time(folder, dateError);
    if (dateError || now - std::chrono::file_clock::to_sys(modified) <= maxAge) return false;
    return !platform::removeTree(folder);
}

// Sweeps the staging folders in a place of a fixed name, ours alone, and removes the place once they
// leave it empty; answers the folders it removed. Reads the place alone.
std::vector<fs::path> sweepPlace(const StagingPlace& place, std::chrono::system_clock::time_point now,
                                 std::chrono::seconds maxAge) {
    if (!isOwnFolder(place.folder)) return {};
    std::vector<fs::path> removed;
    for (const auto& item : itemsOf(place.folder)) {
        if (item.filename().string().starts_with(place.prefix) && sweepFolder(item, now, maxAge))
            removed.push_back(item);
    }
    if (!removed.empty()) removeEmptyPlace(place.folder);
    return removed;
}

// A new folder of ours alone in `place`; none, with why in `error`, when the place cannot hold one.
// The place of a fixed name is made when missing; another job that ends may remove it, found empty,
// between its making and the folder's (removeEmptyPlace): it is then made again, at most once per
// ending job.
std::optional<fs::path> stagingIn(const StagingPlace& place, int& error) {
    constexpr int attempts = 8;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (!place.shared) {
            std::error_code ignored;
            fs::create_directories(place.folder.parent_path(), ignored);
            if (!ownFolder(place.folder)) return std::nullopt;
        }
        // mkdtemp makes a name no one had, for this user alone (0700).
        auto pattern = (place.folder / (place.prefix + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) return fs::path(pattern);
        error = errno;
        if (error != ENOENT || place.shared) break;
    }
    if (!place.shared) removeEmptyPlace(place.folder);
    return std::nullopt;
}

// Why the name is taken: a copy of this very app that other users can change is one the hub does
// not count, so the user is told it is theirs to take away, not a stranger's file to rename. Read
// right after the root answered the move, through the name, which may be a link into a mount that
// hangs.
InstallFailure nameTakenAt(const fs::path& destination, const std::string& id) {
    const auto bundle = platform::Bundle::open(destination);
    const auto facts = bundle ? BundleFacts::of(*bundle) : std::nullopt;
    if (facts && facts->id == id && platform::othersCanChangeBundle(destination, platform::Horizon::now))
        return InstallFailure::changeableCopyInTheWay(destination);
    return InstallFailure::nameTaken(destination);
}

// Claims the move of a job's copy into the root against a cancel (Installer::Move).
struct MoveClaim {
    // Right before the rename; false when a cancel came first: nothing moves.
    std::function<bool()> begin;
    // The rename moved nothing (the name is taken, the root refused it): a cancel counts again.
    // Answers whether one came during the move, which then ends the job as cancelled.
    std::function<bool()> unmoved;
};

// The end of a job whose checked copy is `app`: moved into the root under its name, unless the name
// is taken or a cancel came first. Past the steps slot a job runs to its end, which the reader's bound
// keeps near: these reads are not cut short. A move that has not answered in time may still happen
// once the root answers, so the staging folder stays for the sweep.
JobState moveIntoRoot(const Installer::Env& env, const Row& row, const fs::path& app, StagingFolder& staging,
                      MoveClaim claim) {
    const auto destination = env.root / app.filename();
    // The staged folder, this user's alone, is held across the move, which keeps it: what is put in
    // place is that folder.
    const auto renamed = readPlace<std::optional<platform::RenameResult>>(
        *env.places, platform::ReadKind::unjoined("install"), env.root,
        [app, destination, placed = env.placed, claim = std::move(claim)] {
            const auto folder = platform::HeldFolder::open(platform::resolvedPath(app));
            if (!claim.begin()) return std::optional<platform::RenameResult>();
            auto result = platform::renameExclusively(app, destination);
            if (!result.isMoved() && claim.unmoved()) return std::optional<platform::RenameResult>();
            if (result.isMoved() && folder && placed) placed(folder->identity());
            return std::optional(result);
        });
    if (!renamed) {
        staging.keep();
        return JobState::failed(InstallFailure::rootNotAnswering(env.root));
    }
    if (!*renamed) return JobState::cancelled();
    const auto& moved = **renamed;
    if (moved.isMoved()) return JobState::installed(destination);
    if (moved != platform::RenameResult::taken()) return JobState::failed(InstallFailure::notWritable());
    const auto taken =
        readPlace<InstallFailure>(*env.places, platform::ReadKind::nameTaken(row.id), destination,
                                  [destination, id = row.id] { return nameTakenAt(destination, id); });
    return JobState::failed(taken ? *taken : InstallFailure::nameNotAnswering(destination));
}

}  // namespace

Installer::Env Installer::Env::live(fs::path root, std::string subsystem, fs::path helpers) {
    Env env;
    env.root = std::move(root);
    env.policy = CodeCheck::Policy::release;
    env.download = &Downloader::fetch;
    env.os = platform::SystemVersion::running();
    env.verify = &CodeCheck::verify;
    env.subsystem = std::move(subsystem);
    env.unpacker = Unpacker{std::move(helpers)};
    return env;
}

std::shared_ptr<const platform::PlaceReader> Installer::Env::livePlaces() {
    return {std::shared_ptr<const platform::PlaceReader>{}, &platform::PlaceReader::live()};
}

Installer::OnChange Installer::onMain(platform::Executor main, OnChange deliver) {
    return
        [main = std::move(main), deliver = std::move(deliver)](const std::string& id, const JobState& state) {
            main([deliver, id, state] { deliver(id, state); });
        };
}

Installer::Installer(Env env, OnChange onChange)
    : env_(std::move(env)), onChange_(std::move(onChange)), log_(env_.subsystem, "install") {}

Installer::~Installer() {
    cancelAll();
    waitForAll();
}

std::map<std::string, JobState> Installer::states() const {
    std::lock_guard lock(mutex_);
    return states_;
}

void Installer::enqueue(const std::vector<Row>& rows) {
    std::lock_guard lock(mutex_);
    std::erase_if(retired_, [](const auto& job) { return job->ended.load(); });
    for (const auto& row : rows) {
        if (jobs_.contains(row.id)) continue;
        setStateLocked(row.id, JobState::queued());
        auto job = std::make_unique<Job>();
        Job* self = job.get();
        // The job cannot report before enqueue lets go of the lock, so its entry is in place.
        job->thread = std::jthread([this, row, self](std::stop_token stop) {
            try {
                run(row, *self, stop);
            } catch (const std::exception& error) {
                finish(row.id, *self, JobState::failed(InstallFailure::other(error.what())));
            }
            self->ended = true;
        });
        jobs_.emplace(row.id, std::move(job));
    }
}

void Installer::cancel(const std::string& id) {
    std::lock_guard lock(mutex_);
    if (const auto it = jobs_.find(id); it != jobs_.end()) cancelLocked(id, *it->second);
}

void Installer::cancelAll() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> ids;
    for (const auto& [id, job] : jobs_) ids.push_back(id);
    for (const auto& id : ids) cancelLocked(id, *jobs_.at(id));
}

void Installer::cancelLocked(const std::string& id, Job& job) {
    // Once the move has begun, the cancel comes too late unless the move then moves nothing, which
    // tells it.
    auto seen = job.move->load();
    do {
        if (seen == Move::cancelledDuring) return;
    } while (
        !job.move->compare_exchange_weak(seen, seen == Move::begun ? Move::cancelledDuring : Move::stopped));
    if (seen == Move::begun) return;
    job.thread.request_stop();
    // Told now rather than when the thread gets there: a write into a folder that stopped answering,
    // or a read of a place that does not, may hold it for long.
    finishLocked(id, JobState::cancelled());
}

std::vector<std::string> Installer::jobIDs() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> ids;
    for (const auto& [id, job] : jobs_) ids.push_back(id);
    return ids;
}

void Installer::waitForAll() {
    std::vector<std::unique_ptr<Job>> ended;
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return jobs_.empty(); });
        ended.swap(retired_);
    }
    // Joins each thread, which removes its staging folder right after it finished.
    ended.clear();
}

bool Installer::isInstalledSameOrNewer(const Row& row) const {
    const auto installed = env_.installedBuild(row.id);
    return installed && !isBefore(*installed, row.build);
}

std::optional<InstallFailure> Installer::preflight(const Row& row, std::stop_token stop) const {
    if (const auto installed = env_.installedBuild(row.id)) {
        if (isBefore(*installed, row.build)) return InstallFailure::olderInstalled();
        return std::nullopt;
    }
    if (!row.download) return InstallFailure::notAvailable();
    if (isTooOld(row, env_.os)) return InstallFailure::tooOld(row.minimumOS);
    const auto& root = env_.root;
    const auto verdict = readPlace<InstallRoot::Verdict>(
        *env_.places, platform::ReadKind::rootVerdict, root,
        [judge = env_.judgeRoot, root] { return judge(root); }, stop);
    if (!verdict) return InstallFailure::rootNotAnswering(root);
    if (*verdict == InstallRoot::Verdict::notWritable) return InstallFailure::notWritable();
    if (*verdict == InstallRoot::Verdict::othersCanChange) return InstallFailure::sharedRoot(root);
    const auto free = readPlace<std::optional<std::int64_t>>(
        *env_.places, platform::ReadKind::freeSpace, root,
        [freeSpace = env_.freeSpace, root] { return freeSpace(root); }, stop);
    if (!free) return InstallFailure::rootNotAnswering(root);
    if (*free) {
        auto failure = InstallFailure::notEnoughSpaceFor(row.download->bytes);
        if (**free < std::get<InstallFailure::NotEnoughSpace>(failure.value()).needed) return failure;
    }
    return std::nullopt;
}

void Installer::run(const Row& row, const Job& job, std::stop_token stop) {
    const auto& id = row.id;
    std::optional<InstallFailure> refusal;
    try {
        refusal = preflight(row, stop);
    } catch (const CancellationError&) {
        return finish(id, job, JobState::cancelled());
    }
    if (refusal) return finish(id, job, JobState::failed(std::move(*refusal)));
    if (isInstalledSameOrNewer(row)) return finish(id, job, JobState::leftAlone());
    if (!row.download) return finish(id, job, JobState::failed(InstallFailure::notAvailable()));
    const auto& download = *row.download;

    // Declared before the slots, so the folder goes only after both slots are back.
    StagingFolder staging;
    Slot downloadSlot(downloads_);
    Slot stepsSlot(steps_);

    if (!downloadSlot.take(stop)) return finish(id, job, JobState::cancelled());
    const auto making =
        env_.places->start<fs::path>(platform::ReadKind::unjoined("staging"), env_.root,
                                     [make = env_.staging, root = env_.root] { return make(root); });
    if (!making.wait(stop)) {
        downloadSlot.give();
        finish(id, job, JobState::cancelled());
        // A folder the read makes after the job ended is still the job's to remove: the job's thread
        // stays for it, up to the bound, and the Installer's end waits for it (waitForAll).
        making.wait({});
        try {
            if (const auto made = making.get()) staging.set(*made);
        } catch (const std::exception&) {
            // Nothing made.
        }
        return;
    }
    std::optional<fs::path> folder;
    try {
        folder = making.get();
    } catch (const std::exception& error) {
        log_.error("{}: no staging folder: {}", id, error.what());
        downloadSlot.give();
        const auto* refusal = dynamic_cast<const std::system_error*>(&error);
        return finish(id, job,
                      JobState::failed(refusal ? Downloader::failure(*refusal, download.bytes)
                                               : InstallFailure::notWritable()));
    }
    if (!folder) {
        downloadSlot.give();
        return finish(id, job, JobState::failed(InstallFailure::rootNotAnswering(env_.root)));
    }
    staging.set(std::move(*folder));
    const auto archive =
        staging.path() /
        (download.kind == PorvalisCatalog::Download::Kind::zip ? "download.zip" : "download.dmg");
    setState(id, job, JobState::downloading(0));

    // A zip archive is unpacked while it arrives, into the staging folder, where nothing of it counts
    // until its digest holds; a disk image once it is whole. Declared after the staging folder, so
    // its unpack has ended before the folder goes.
    std::optional<StreamingUnpack> streaming;
    if (download.kind == PorvalisCatalog::Download::Kind::zip) {
        try {
            streaming.emplace(env_.unpacker, staging.path(), download.bytes, stop);
        } catch (const std::exception& error) {
            // The unpack once the archive is whole meets the same refusal and tells it.
            log_.error("{}: no unpack while downloading: {}", id, error.what());
        }
    }
    const auto stored = [&streaming](const fs::path& file, std::int64_t bytes) {
        if (streaming) streaming->stored(file, bytes);
    };
    std::optional<JobState> stopped;
    platform::Sha256::Digest digest;
    try {
        // An unpack that failed (its helper ended or stalled) stops the download too.
        digest = env_.download(
            download.url, archive, [this, id, &job](double fraction) { progress(id, job, fraction); },
            download.bytes, streaming ? streaming->stop() : stop, stored);
    } catch (const CancellationError&) {
        stopped = JobState::cancelled();
    } catch (const InstallFailure& failure) {
        stopped = stop.stop_requested() ? JobState::cancelled() : JobState::failed(failure);
    } catch (const std::exception&) {
        stopped = stop.stop_requested() ? JobState::cancelled() : JobState::failed(InstallFailure::offline());
    }
    downloadSlot.give();
    if (stopped && !stop.stop_requested() && streaming) {
        if (const auto failure = streaming->failure())
            stopped = JobState::failed(unpackFailure(*failure, download));
    }
    if (stopped) {
        finish(id, job, std::move(*stopped));
        streaming.reset();
        return staging.remove();
    }

    if (!stepsSlot.take(stop) || stop.stop_requested()) {
        stepsSlot.give();
        finish(id, job, JobState::cancelled());
        streaming.reset();
        return staging.remove();
    }
    setState(id, job, JobState::verifying());
    auto outcome = checkArchive(env_, row, download, digest, archive, staging.path(),
                                streaming ? &*streaming : nullptr, stop);
    streaming.reset();
    // A cancel ends a running unpack tool, which reads as a failed check, and moves nothing into the
    // root: the job was cancelled.
    if (stop.stop_requested()) {
        stepsSlot.give();
        finish(id, job, JobState::cancelled());
        return staging.remove();
    }

    JobState end = JobState::cancelled();
    if (auto* failure = std::get_if<InstallFailure>(&outcome)) {
        end = JobState::failed(std::move(*failure));
    } else {
        setState(id, job, JobState::installing());
        end = isInstalledSameOrNewer(row)
                  ? JobState::leftAlone()
                  : moveIntoRoot(env_, row, std::get<fs::path>(outcome), staging,
                                 {[move = job.move] {
                                      auto open = Move::open;
                                      return move->compare_exchange_strong(open, Move::begun);
                                  },
                                  [move = job.move] {
                                      auto begun = Move::begun;
                                      return !move->compare_exchange_strong(begun, Move::open);
                                  }});
    }
    stepsSlot.give();
    finish(id, job, std::move(end));
    staging.remove();
}

bool Installer::runsLocked(const std::string& id, const Job& job) const {
    const auto it = jobs_.find(id);
    return it != jobs_.end() && it->second.get() == &job;
}

void Installer::finish(const std::string& id, const Job& job, JobState state) {
    std::lock_guard lock(mutex_);
    if (runsLocked(id, job)) finishLocked(id, std::move(state));
}

void Installer::finishLocked(const std::string& id, JobState state) {
    setStateLocked(id, state);
    if (const auto it = jobs_.find(id); it != jobs_.end()) {
        retired_.push_back(std::move(it->second));
        jobs_.erase(it);
    }
    idle_.notify_all();
    if (const auto* installed = std::get_if<JobState::Installed>(&state.value))
        log_.info("{} installed at {}", id, installed->url.string());
    else if (const auto* failed = std::get_if<JobState::Failed>(&state.value))
        log_.error("{} failed: {}", id, failed->failure.what());
    else
        log_.info("{}: {}", id, state.description());
}

void Installer::progress(const std::string& id, const Job& job, double fraction) {
    std::lock_guard lock(mutex_);
    const auto it = states_.find(id);
    if (!runsLocked(id, job) || it == states_.end() ||
        !std::holds_alternative<JobState::Downloading>(it->second.value))
        return;
    const double clamped = std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
    setStateLocked(id, JobState::downloading(clamped));
}

void Installer::setState(const std::string& id, const Job& job, JobState state) {
    std::lock_guard lock(mutex_);
    if (runsLocked(id, job)) setStateLocked(id, std::move(state));
}

void Installer::setStateLocked(const std::string& id, JobState state) {
    states_.insert_or_assign(id, state);
    if (!onChange_) return;
    try {
        onChange_(id, state);
    } catch (const std::exception& error) {
        log_.error("{}: the change callback failed: {}", id, error.what());
    }
}

fs::path Installer::makeStaging(const fs::path& root) {
    fs::create_directories(root);
    std::optional<fs::path> folder;
    int error = EXDEV;
    for (const auto& place : stagingPlaces(root)) {
        if ((folder = stagingIn(place, error))) break;
    }
    if (!folder)
        throw std::system_error(error, std::generic_category(),
                                "no staging place on the volume of " + root.string());
    // Without its marker a staging folder is only never swept; the job can still use it.
    const platform::FileDescriptor marker(
        ::open((*folder / stagingMarker).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    return *folder;
}

std::vector<fs::path> Installer::sweepStaging(const platform::PlaceReader& places, const fs::path& root,
                                              std::chrono::system_clock::time_point now,
                                              std::chrono::seconds maxAge) {
    // Each read is of what it looks at: the root for its volume, a shared place for its items, a place
    // of a fixed name or a job's folder for itself. One that does not answer silences itself alone.
    std::optional<StagingVolume> volume;
    try {
        volume = places.read<StagingVolume>(platform::ReadKind::stagingVolume, root,
                                            [root] { return stagingVolume(root); });
    } catch (const std::system_error&) {
        return {};
    }
    if (!volume) return {};
    const auto device = volume->device;
    using Folders = std::vector<fs::path>;
    std::vector<platform::PlaceReader::Pending<Folders>> sweeps;
    const auto sweepFixed = [&](const StagingPlace& place, std::function<bool()> onVolume) {
        sweeps.push_back(places.start<Folders>(platform::ReadKind::stagingSweep, place.folder,
                                               [place, onVolume = std::move(onVolume), now, maxAge] {
                                                   return onVolume() ? sweepPlace(place, now, maxAge)
                                                                     : Folders{};
                                               }));
    };
    std::vector<std::pair<StagingCandidate, platform::PlaceReader::Pending<Folders>>> listings;
    for (const auto& candidate : stagingCandidates(*volume)) {
        if (!candidate.place.shared) {
            sweepFixed(candidate.place, [candidate, device] { return candidate.onVolume(device); });
            continue;
        }
        listings.emplace_back(
            candidate, places.start<Folders>(
                           platform::ReadKind::stagingPlace, candidate.place.folder, [candidate, device] {
                               return candidate.onVolume(device) ? itemsOf(candidate.place.folder)
                                                                 : Folders{};
                           }));
    }
    Folders folders;
    std::vector<platform::PlaceReader::Pending<bool>> folderSweeps;
    for (const auto& [candidate, listing] : listings) {
        for (const auto& item : listing.get().value_or(Folders{})) {
            const auto name = item.filename().string();
            if (name == candidate.former) {
                sweepFixed({item, {}}, [] { return true; });
            } else if (name.starts_with(candidate.place.prefix)) {
                folders.push_back(item);
                folderSweeps.push_back(
                    places.start<bool>(platform::ReadKind::stagingFolder, item,
                                       [item, now, maxAge] { return sweepFolder(item, now, maxAge); }));
            }
        }
    }
    Folders removed;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (folderSweeps[i].get().value_or(false)) removed.push_back(folders[i]);
    }
    for (const auto& each : sweeps) {
        if (const auto swept = each.get()) removed.insert(removed.end(), swept->begin(), swept->end());
    }
    return removed;
}

}  // namespace porvalis
