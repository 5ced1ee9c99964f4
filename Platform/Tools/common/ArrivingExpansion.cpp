#include "Platform/Tools/common/ArrivingExpansion.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/Files/FileDescriptor.h"
#include "Platform/Tools/common/EntryWriter.h"
#include "Platform/Tools/common/FirstFailure.h"
#include "Platform/Tools/common/TreeCheck.h"
#include "Platform/Tools/common/Utf8Names.h"
#include "Platform/Tools/common/WriteFailure.h"
#include "Platform/Tools/common/ZipExpansion.h"
#include "Platform/Tools/common/ZipListing.h"

namespace platform::tools {
namespace fs = std::filesystem;

namespace {

// A worker takes this many consecutive files, or files of this many bytes, at a time: shorter runs
// than of a whole archive, as the last ones are handed out with its last bytes, and all that
// follows them waits for the slowest.
constexpr std::size_t arrivingRunFiles = 8;
constexpr std::int64_t arrivingRunBytes = std::int64_t{256} << 10;

// What an entry of a growing archive was by its own header, and what was written for it.
struct Streamed {
    std::string name;
    mode_t type = 0;
    mode_t mode = 0;  // as written
    std::int64_t mtime = 0, mtimeNanoseconds = 0;
    std::int64_t size = 0;      // of the file data written
    std::int64_t headerAt = 0;  // where its header starts in the archive
    std::int64_t dataAt = 0;    // where its data starts
};

// Consecutive files of a growing archive for one worker, read from the header at `from` on: each
// with its name and header's place as the archive gave them to the listing thread, and its place
// among the entries.
struct ArrivingRun {
    struct File {
        std::string name;
        std::int64_t headerAt = 0;
        std::size_t place = 0;
    };
    std::int64_t from = 0;
    std::vector<File> files;
};

// The runs the listing thread hands to the workers, in the archive's order.
class ArrivingRuns {
public:
    void push(ArrivingRun run) {
        {
            std::lock_guard guard(lock_);
            runs_.push_back(std::move(run));
        }
        changed_.notify_one();
    }
    void close() {
        {
            std::lock_guard guard(lock_);
            closed_ = true;
        }
        changed_.notify_all();
    }
    // None once closed and empty, or on `stop`.
    std::optional<ArrivingRun> take(std::stop_token stop) {
        std::unique_lock guard(lock_);
        changed_.wait(guard, stop, [&] { return closed_ || !runs_.empty(); });
        if (runs_.empty() || stop.stop_requested()) return std::nullopt;
        auto run = std::move(runs_.front());
        runs_.pop_front();
        return run;
    }

private:
    std::mutex lock_;
    std::condition_variable_any changed_;
    std::deque<ArrivingRun> runs_;
    bool closed_ = false;
};

// The first bytes of a zip entry's own header: its signature, then at fixed places the flags, whose
// bit 3 puts the sizes after the data, and the method, 0 for data stored as it is.
constexpr std::size_t headerStart = 10;

// Whether the entry whose header is at `at` gives its sizes only after its data. Throws CannotStream
// unless the bytes at `at` are an entry's header after which the entry's end can be found without
// trusting its data: compressed data ends where its compression says, stored data only where a size
// before it says.
bool sizesFollowData(const ArchiveFile& file, std::int64_t at) {
    unsigned char header[headerStart];
    ssize_t got = 0;
    do {
        got = ::pread(file.fd.get(), header, sizeof header, at);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof header) || std::memcmp(header, "PK\3\4", 4) != 0)
        throw ZipExpansion::CannotStream("no entry header at " + std::to_string(at));
    const unsigned flags = header[6] | unsigned{header[7]} << 8;
    const unsigned method = header[8] | unsigned{header[9]} << 8;
    if ((flags & 8) != 0 && method == 0)
        throw ZipExpansion::CannotStream("an entry at " + std::to_string(at) +
                                         " is stored with its size after it");
    return (flags & 8) != 0;
}

// Reads the data of the entry `in` is at to its end, spending it from `budget`, so that a bomb costs
// the reading no more than the writing: for an entry whose sizes follow its data, only reading up to
// the data's end takes them in, so that the next entry's header place is known.
void readThrough(ZipReader& in, const std::string& name, ExpansionBudget& budget) {
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (int r = ARCHIVE_OK; r != ARCHIVE_EOF;) {
        r = archive_read_data_block(in.get(), &block, &size, &offset);
        if (r != ARCHIVE_OK && r != ARCHIVE_EOF) in.fail(name);
        if (r == ARCHIVE_OK) budget.spend(size, name);
    }
}

// Lists the growing archive read by `in` as its bytes become final, each entry checked as `list`
// checks it, and hands its files to the workers through `runs`, which it closes at the end; makes
// the folders itself, with `folders`, those it lists and those its files need, before any file in
// them is handed out. Every item but a folder counts as a file.
std::vector<Streamed> listArriving(ZipReader& in, const ArchiveFile& file, const fs::path& root,
                                   EntryWriter& folders, ArrivingRuns& runs, std::uint64_t limit,
                                   std::stop_token stop) {
    ExpansionBudget reading(limit);
    std::vector<Streamed> streamed;
    std::set<fs::path> names, made;
    const mode_t umask = ::umask(0);
    ::umask(umask);
    ArrivingRun run;
    std::int64_t runSize = 0;
    while (!stop.stop_requested()) {
        auto* entry = in.next();
        if (!entry) break;
        const auto headerAt = archive_read_header_position(in.get());
        const bool sizesFollow = sizesFollowData(file, headerAt);
        EntryWriter::check(entry);
        const std::string name = archive_entry_pathname(entry);
        checkLength(name, root);
        const auto normal = normalName(name);
        // Which of two items of one name stays is the listing's to say, as `expand` has it.
        if (!names.insert(normal).second) throw ZipExpansion::CannotStream(name + " comes twice");
        const auto type = archive_entry_filetype(entry);
        if (type != AE_IFDIR && type != AE_IFREG)
            throw ZipExpansion::CannotStream(name + " is neither file nor folder by its header");
        streamed.push_back({name, type, safeMode(archive_entry_perm(entry), type == AE_IFDIR),
                            archive_entry_mtime(entry), archive_entry_mtime_nsec(entry), 0, headerAt,
                            archive_filter_bytes(in.get(), 0)});
        if (type == AE_IFDIR) {
            folders.write(nullptr, entry);
            made.insert(normal);
            continue;
        }
        std::vector<fs::path> ways;
        for (auto way = normal.parent_path(); !way.empty() && !made.contains(way); way = way.parent_path())
            ways.push_back(way);
        for (auto way = ways.rbegin(); way != ways.rend(); ++way) {
            folders.write(nullptr, unlistedFolder(*way, umask).get());
            made.insert(*way);
        }
        // An entry whose header gives its sizes is passed over by them, its data unread: its workers
        // read it, and the listing holds its place and size against what they wrote.
        if (sizesFollow) readThrough(in, name, reading);
        if (run.files.empty()) run.from = headerAt;
        run.files.push_back({name, headerAt, streamed.size() - 1});
        runSize += std::max<std::int64_t>(archive_entry_size(entry), 0);
        if (run.files.size() >= arrivingRunFiles || runSize >= arrivingRunBytes) {
            runs.push(std::move(run));
            run = {};
            runSize = 0;
        }
    }
    if (!run.files.empty()) runs.push(std::move(run));
    runs.close();
    return streamed;
}

// One worker of a growing archive: writes the runs it takes, each read from its first header on;
// answers the bytes written for each entry by its place.
std::vector<std::pair<std::size_t, std::int64_t>> writeArriving(const ArchiveFile& file,
                                                                const GrowingArchive& growth,
                                                                ArrivingRuns& runs, EntryWriter& out,
                                                                ExpansionBudget& budget,
                                                                std::stop_token stop) {
    std::vector<std::pair<std::size_t, std::int64_t>> sizes;
    while (auto run = runs.take(stop)) {
        ZipReader in(file, &growth, run->from);
        for (const auto& [name, headerAt, place] : run->files) {
            if (stop.stop_requested()) break;
            // Folders between the run's files are the listing thread's.
            auto* entry = in.next();
            while (entry && run->from + archive_read_header_position(in.get()) < headerAt) {
                readThrough(in, name, budget);
                entry = in.next();
            }
            if (!entry || archive_entry_pathname(entry) != name ||
                run->from + archive_read_header_position(in.get()) != headerAt)
                throw std::runtime_error(file.name.string() + " changed while it was expanded");
            try {
                sizes.emplace_back(place, out.write(in.get(), entry, stop));
            } catch (const std::runtime_error&) {
                in.throwIfEnded(name);
                throw;
            }
        }
    }
    out.close();
    return sizes;
}

// Lists the growing archive on this thread and writes its files on `workers` others as they
// arrive (listArriving, writeArriving); the first failure stops every thread.
std::vector<Streamed> writeAsItArrives(const ArchiveFile& file, const GrowingArchive& growth,
                                       const fs::path& root, EntryWriter& folders, ExpansionBudget& budget,
                                       int workers, WrittenDigests& written) {
    std::deque<EntryWriter> writers;
    for (int i = 0; i < workers; ++i) writers.emplace_back(fs::path(), budget);
    std::vector<std::vector<std::pair<std::size_t, std::int64_t>>> sizes(writers.size());
    FirstFailure failure;
    ArrivingRuns runs;
    std::vector<Streamed> streamed;
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < writers.size(); ++i) {
            threads.emplace_back([&, i] {
                const Utf8Names utf8;
                try {
                    sizes[i] = writeArriving(file, growth, runs, writers[i], budget, failure.token());
                } catch (const std::exception&) {
                    failure.record(std::current_exception());
                }
            });
        }
        try {
            ZipReader in(file, &growth);
            streamed = listArriving(in, file, root, folders, runs, budget.limit(), failure.token());
        } catch (const std::exception&) {
            failure.record(std::current_exception());
            runs.close();
        }
    }
    failure.rethrow();
    for (std::size_t i = 0; i < writers.size(); ++i) {
        for (const auto& [place, size] : sizes[i]) streamed[place].size = size;
        // The disk writer never opens a file already there, and the listing refused a name twice.
        if (!written.merge(writers[i].takeWritten())) throw std::runtime_error("a file was written twice");
    }
    return streamed;
}

[[noreturn]] void disagree(const std::string& name) {
    throw std::runtime_error("the archive's listing does not match its entries at " + name);
}

// One entry of the archive's listing, as it is held against what was written and settled.
struct ListedEntry {
    std::string name;
    mode_t type = 0;
    mode_t mode = 0;  // safe
    bool timed = false;
    std::int64_t mtime = 0, mtimeNanoseconds = 0;
    std::int64_t size = 0;
    std::optional<std::string> target;  // a link's
    std::int64_t dataAt = 0;            // where its data starts
};

// Gives the item at `entry`'s name, relative to the working folder, `entry`'s mode and time; only
// where they differ from those `item` was written with, when it was written as a file.
void takeModeAndTime(const ListedEntry& entry, const Streamed* item = nullptr) {
    const char* name = entry.name.c_str();
    if ((!item || entry.mode != item->mode) && ::chmod(name, entry.mode) != 0)
        WriteFailure::raise(errno, name);
    if (!entry.timed ||
        (item && entry.mtime == item->mtime && entry.mtimeNanoseconds == item->mtimeNanoseconds))
        return;
    const timespec times[2] = {{0, UTIME_OMIT}, {entry.mtime, entry.mtimeNanoseconds}};
    if (::utimensat(AT_FDCWD, name, times, AT_SYMLINK_NOFOLLOW) != 0) WriteFailure::raise(errno, name);
}

// Whether the file at `name` holds exactly `bytes`.
bool holds(const char* name, std::string_view bytes) {
    const auto fd = platform::FileDescriptor::open(name, O_RDONLY | O_NOFOLLOW);
    std::string held(bytes.size() + 1, '\0');
    std::size_t got = 0;
    for (std::size_t some = 1; some != 0 && got < held.size(); got += some)
        some = fd.readSome(held.data() + got, held.size() - got);
    return std::string_view(held.data(), got) == bytes;
}

// The archive's listing, with each entry as `hold` and `settle` need it: copied out of libarchive's
// entries, whose copies cost far more.
struct Listed {
    ZipListing listing;
    std::vector<ListedEntry> entries;
};

Listed readListing(const ArchiveFile& file, const fs::path& root) {
    ZipReader in(file);
    Listed listed;
    listed.listing = listZip(in, root, [&](archive_entry* entry) {
        const auto type = archive_entry_filetype(entry);
        const char* target = archive_entry_symlink(entry);
        listed.entries.push_back(
            {archive_entry_pathname(entry), type, safeMode(archive_entry_perm(entry), type == AE_IFDIR),
             archive_entry_mtime_is_set(entry) != 0, archive_entry_mtime(entry),
             archive_entry_mtime_nsec(entry), archive_entry_size(entry),
             target ? std::optional<std::string>(target) : std::nullopt, archive_filter_bytes(in.get(), 0)});
    });
    return listed;
}

// Holds the listing against the entries written as the archive arrived, changing nothing: the same
// entries in the same order, of the same kinds but that a link was written as a file holding its
// target, each file's data at the same place with the same size.
void hold(const Listed& listed, const std::vector<Streamed>& streamed) {
    for (std::size_t place = 0; place < std::max(listed.entries.size(), streamed.size()); ++place) {
        if (place == listed.entries.size()) disagree(streamed[place].name);
        const auto& entry = listed.entries[place];
        if (place == streamed.size() || streamed[place].name != entry.name) disagree(entry.name);
        const auto& item = streamed[place];
        if ((entry.type == AE_IFDIR) != (item.type == AE_IFDIR))
            throw ZipExpansion::CannotStream(item.name + " is of another kind by its header");
        if (entry.type == AE_IFLNK) {
            if (!entry.target || !holds(entry.name.c_str(), *entry.target)) disagree(entry.name);
        } else if (entry.type == AE_IFREG && (entry.dataAt != item.dataAt || entry.size != item.size)) {
            disagree(entry.name);
        }
    }
}

// Makes the entries written as the archive arrived what the listing, held against them, says: a file
// gets its mode and time; the file written for a link goes, as does its digest, and the link is
// made; last, once nothing more is written into them, the folders get their modes and times.
void settle(const Listed& listed, const std::vector<Streamed>& streamed, EntryWriter& folders,
            WrittenDigests& written) {
    for (std::size_t place = 0; place < streamed.size(); ++place) {
        const auto& entry = listed.entries[place];
        if (entry.type == AE_IFREG) takeModeAndTime(entry, &streamed[place]);
        if (entry.type != AE_IFLNK) continue;
        if (::unlink(entry.name.c_str()) != 0) WriteFailure::raise(errno, entry.name);
        written.remove(fs::path(entry.name).lexically_normal().generic_string());
    }
    for (const auto& link : listed.listing.links) folders.write(nullptr, link.get());
    folders.close();
    for (const auto& entry : listed.entries)
        if (entry.type == AE_IFDIR) takeModeAndTime(entry);
}

}  // namespace

WrittenDigests expandArriving(ArchiveFile& file, const GrowingArchive& growth, const fs::path& root,
                              ExpansionBudget& budget, int workers) {
    EntryWriter out({}, budget);
    WrittenDigests written;
    // The listing, at the archive's end, is read on a thread of its own as soon as the archive is
    // whole, while the last files are still written.
    std::optional<Listed> listed;
    std::exception_ptr unlisted;
    std::jthread listing([&](std::stop_token stop) {
        try {
            const Utf8Names utf8;
            const auto size = growth.whole(stop);
            if (!size) return;
            file.size = *size;
            listed = readListing(file, root);
        } catch (const std::exception&) {
            unlisted = std::current_exception();
        }
    });
    const auto streamed = writeAsItArrives(file, growth, root, out, budget, workers, written);
    listing.join();
    if (unlisted) std::rethrow_exception(unlisted);
    hold(*listed, streamed);
    settle(*listed, streamed, out, written);
    return written;
}

}  // namespace platform::tools
