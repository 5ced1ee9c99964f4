#include "Platform/Tools/common/ZipExpansion.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <limits.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "Platform/Executors/Cores.h"
#include "Platform/Files/FileDescriptor.h"
#include "Platform/Files/RemoveTree.h"
#include "Platform/Tools/common/ArchiveHandle.h"
#include "Platform/Tools/common/EntryWriter.h"
#include "Platform/Tools/common/TreeCheck.h"
#include "Platform/Tools/common/WriteFailure.h"

namespace platform::tools {
namespace fs = std::filesystem;

namespace {

constexpr int mostWorkers = 8;
// A worker takes this many consecutive files, or files of this many bytes, at a time: enough to
// make the taking rare, few enough that the workers end together.
constexpr std::size_t runFiles = 32;
constexpr std::int64_t runBytes = std::int64_t{1} << 20;
// Of an archive that arrives, shorter runs: the last ones are handed out with its last bytes, and
// all that follows them waits for the slowest.
constexpr std::size_t arrivingRunFiles = 8;
constexpr std::int64_t arrivingRunBytes = std::int64_t{256} << 10;
// What each reader holds of the archive at a time, read on from where the last window ended; after a
// seek only a glimpse, as a seek is mostly to the header of an entry the reader passes over: a full
// window there would read the other workers' entries too, once for every reader.
constexpr std::size_t windowBytes = std::size_t{256} << 10;
constexpr std::size_t glimpseBytes = std::size_t{4} << 10;

[[noreturn]] void throwErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// libarchive converts names flagged as UTF-8 into the locale of the thread that reads them; the C
// locale has no character type for them, and every such name would be refused.
class Utf8Names {
public:
    Utf8Names() : utf8_(::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
        if (utf8_) previous_ = ::uselocale(utf8_);
    }
    ~Utf8Names() {
        if (!utf8_) return;
        ::uselocale(previous_);
        ::freelocale(utf8_);
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

private:
    locale_t utf8_;
    locale_t previous_ = nullptr;
};

// Makes `folder` the working folder while it lives. Names relative to the destination keep
// libarchive's link guard short: it looks at every folder on an entry's way, the destination's
// own included, for every entry.
class InFolder {
public:
    explicit InFolder(const fs::path& folder)
        : previous_(platform::FileDescriptor::open(".", O_PATH | O_DIRECTORY)) {
        if (::chdir(folder.c_str()) != 0) throwErrno("cannot enter " + folder.string());
    }
    // Going back fails only when the folder was taken away meanwhile; then no relative name would
    // mean anything there either.
    ~InFolder() { [[maybe_unused]] const int gone = ::fchdir(previous_.get()); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    platform::FileDescriptor previous_;
};

// The archive file, open once for every reader.
struct ArchiveFile {
    explicit ArchiveFile(const fs::path& path)
        : name(path), fd(platform::FileDescriptor::open(path, O_RDONLY)) {
        struct stat info {};
        if (::fstat(fd.get(), &info) != 0) throwErrno("cannot inspect " + path.string());
        if (!S_ISREG(info.st_mode)) throw std::runtime_error(path.string() + " is not a file");
        size = info.st_size;
    }

    fs::path name;
    platform::FileDescriptor fd;
    std::int64_t size = 0;
};

// One libarchive reader of the archive, at its first entry. Of a whole archive, only the zip reader
// that follows the central directory: it lists what other zip tools extract, and knows each entry's
// place and size before its data. It seeks to every entry's header: a seek inside its window costs no
// system call, and one past it reads only a glimpse, so a reader passes over entries cheaply. Of an
// archive still growing, the reader that goes from each entry's header to the next, reading only
// bytes `growth` says are final, waiting for them.
class ZipReader {
public:
    // `from`: where a reader of a growing archive starts, at an entry's header.
    explicit ZipReader(const ArchiveFile& file, const GrowingArchive* growth = nullptr, std::int64_t from = 0)
        : file_(file),
          growth_(growth),
          window_(new char[windowBytes]),
          position_(from),
          in_(archive_read_new()) {
        archive_read_set_callback_data(in_.get(), this);
        archive_read_set_read_callback(in_.get(), read);
        if (growth_) {
            archive_read_support_format_zip_streamable(in_.get());
        } else {
            archive_read_support_format_zip_seekable(in_.get());
            archive_read_set_seek_callback(in_.get(), seek);
            archive_read_set_skip_callback(in_.get(), skip);
        }
        if (archive_read_open1(in_.get()) != ARCHIVE_OK) failWith(in_.get(), file_.name.string());
    }
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    archive* get() const { return in_.get(); }

    // The next entry; null at the end.
    archive_entry* next() {
        archive_entry* entry = nullptr;
        const int r = archive_read_next_header(in_.get(), &entry);
        if (r == ARCHIVE_EOF) return nullptr;
        if (r != ARCHIVE_OK) failWith(in_.get(), file_.name.string());
        return entry;
    }

private:
    static la_ssize_t read(archive* a, void* data, const void** buffer) {
        auto& self = *static_cast<ZipReader*>(data);
        std::int64_t end = 0;
        try {
            // A growing archive's size is not the file's: only its final bytes are read.
            end = self.growth_ ? self.growth_->after(self.position_) : self.file_.size;
        } catch (const std::runtime_error& error) {
            archive_set_error(a, EIO, "%s", error.what());
            return ARCHIVE_FATAL;
        }
        if (self.position_ >= end) return 0;
        if (self.position_ < self.start_ || self.position_ >= self.start_ + self.length_) {
            const bool onward = self.position_ == self.start_ + self.length_;
            const auto want = std::min<std::int64_t>(
                static_cast<std::int64_t>(onward ? windowBytes : glimpseBytes), end - self.position_);
            ssize_t got = 0;
            do {
                got = ::pread(self.file_.fd.get(), self.window_.get(), static_cast<std::size_t>(want),
                              self.position_);
            } while (got < 0 && errno == EINTR);
            if (got < 0) {
                archive_set_error(a, errno, "cannot read the archive");
                return ARCHIVE_FATAL;
            }
            self.start_ = self.position_;
            self.length_ = got;
            if (got == 0) return 0;
        }
        *buffer = self.window_.get() + (self.position_ - self.start_);
        const auto given = self.start_ + self.length_ - self.position_;
        self.position_ += given;
        return given;
    }

    static la_int64_t seek(archive*, void* data, la_int64_t offset, int whence) {
        auto& self = *static_cast<ZipReader*>(data);
        const la_int64_t base = whence == SEEK_SET   ? 0
                                : whence == SEEK_CUR ? self.position_
                                                     : self.file_.size;
        if (offset < -base) return ARCHIVE_FATAL;
        self.position_ = base + offset;
        return self.position_;
    }

    static la_int64_t skip(archive*, void* data, la_int64_t request) {
        auto& self = *static_cast<ZipReader*>(data);
        const auto skipped =
            std::clamp<la_int64_t>(request, 0, std::max<la_int64_t>(self.file_.size - self.position_, 0));
        self.position_ += skipped;
        return skipped;
    }

    const ArchiveFile& file_;
    const GrowingArchive* growth_;
    std::unique_ptr<char[]> window_;
    std::int64_t start_ = 0;
    std::int64_t length_ = 0;
    std::int64_t position_;
    ArchiveReader in_;
};

struct EntryFree {
    void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};
using EntryCopy = std::unique_ptr<archive_entry, EntryFree>;

// Consecutive regular files, [begin, end) in Listing::files: one worker's share at a time.
struct Run {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// What the archive holds, read once and checked whole before anything is written.
struct Listing {
    std::vector<EntryCopy> folders;  // the archive's, then those it leaves to be made on the way
    std::vector<std::size_t> files;  // the place of each regular file among the archive's entries
    std::vector<Run> runs;
    std::vector<EntryCopy> links;
};

// A folder the archive does not list but its entries need, made as libarchive makes such a folder
// on its own: 0777 less the umask, and no time of its own.
EntryCopy unlistedFolder(const fs::path& name, mode_t umask) {
    EntryCopy entry(archive_entry_new());
    archive_entry_copy_pathname(entry.get(), name.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFDIR);
    archive_entry_set_perm(entry.get(), 0777 & ~umask);
    return entry;
}

// The folder part of an entry's name, as stored ("a/b/c" -> "a/b", "a/b/" -> "a/b").
std::string_view folderOf(std::string_view name) {
    if (name.ends_with('/')) name.remove_suffix(1);
    const auto slash = name.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
}

// The normal form of an entry's name, without a folder's closing slash.
fs::path normalName(std::string_view name) {
    const auto normal = fs::path(name).lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

// The links listed so far. libarchive's writer refuses to write through a link on disk, and here
// the links are made last: an entry below a link listed before it is refused by its name instead.
// A file or folder of a link's own name replaces that link, as the writer does.
class EarlierLinks {
public:
    void pass(std::string_view name, mode_t type) {
        if (names_.empty() && type != AE_IFLNK) return;
        const auto normal = normalName(name);
        for (auto way = normal.parent_path(); !way.empty(); way = way.parent_path())
            if (names_.contains(way))
                throw std::runtime_error(std::string(name) + " would be written through the link " +
                                         way.string());
        if (type == AE_IFLNK) {
            names_.insert(normal);
        } else {
            names_.erase(normal);
        }
    }

private:
    std::set<fs::path> names_;
};

// Refuses a name that does not fit in a path below `root`: no later step could open the entry by its
// path, and from PATH_MAX on libarchive's writer would make it by stepping down its folders with
// chdir() and back, moving the working folder that every worker's names are relative to.
void checkLength(std::string_view name, const fs::path& root) {
    // PATH_MAX counts the closing zero; a slash joins the name to the root.
    if (root.native().size() + 1 + name.size() >= PATH_MAX)
        throw std::runtime_error("name longer than " + root.string() +
                                 " allows: " + std::string(name.substr(0, 64)) + "...");
}

// `root` is the destination, canonical. Each entry, once checked, is also shown to `visit`.
Listing list(ZipReader& in, const fs::path& root, const std::function<void(archive_entry*)>& visit = {}) {
    Listing listing;
    EarlierLinks links;
    std::set<fs::path> listed, needed;
    std::string previousFolder;
    Run run;
    std::int64_t runSize = 0;
    for (std::size_t place = 0; auto* entry = in.next(); ++place) {
        EntryWriter::check(entry);
        const std::string_view name = archive_entry_pathname(entry);
        checkLength(name, root);
        const auto type = archive_entry_filetype(entry);
        links.pass(name, type);
        if (visit) visit(entry);
        if (type == AE_IFDIR) {
            listing.folders.emplace_back(archive_entry_clone(entry));
            listed.insert(normalName(name));
            continue;
        }
        // Files come in folders, mostly many to one: each folder's way is looked at once.
        if (const auto folder = folderOf(name); folder != previousFolder) {
            for (auto way = fs::path(folder).lexically_normal();
                 !way.empty() && way != "." && needed.insert(way).second;)
                way = way.parent_path();
            previousFolder = folder;
        }
        if (type == AE_IFLNK) {
            listing.links.emplace_back(archive_entry_clone(entry));
            continue;
        }
        listing.files.push_back(place);
        runSize += std::max<std::int64_t>(archive_entry_size(entry), 0);
        if (listing.files.size() - run.begin >= runFiles || runSize >= runBytes) {
            run.end = listing.files.size();
            listing.runs.push_back(run);
            run.begin = run.end;
            runSize = 0;
        }
    }
    if (run.begin < listing.files.size()) listing.runs.push_back({run.begin, listing.files.size()});
    const mode_t umask = ::umask(0);
    ::umask(umask);
    for (const auto& folder : needed)
        if (!listed.contains(folder)) listing.folders.push_back(unlistedFolder(folder, umask));
    return listing;
}

// The first failure of any worker, which stops the others.
class FirstFailure {
public:
    void record(std::exception_ptr error) {
        std::lock_guard guard(lock_);
        if (!error_) error_ = std::move(error);
        stop_.request_stop();
    }
    std::stop_token token() const { return stop_.get_token(); }
    // Only once every worker has ended.
    void rethrow() const {
        if (error_) std::rethrow_exception(error_);
    }

private:
    std::mutex lock_;
    std::exception_ptr error_;
    std::stop_source stop_;
};

// One worker: takes runs until none is left or another worker failed.
void writeRuns(ZipReader& in, EntryWriter& out, const Listing& listing, std::atomic<std::size_t>& nextRun,
               const fs::path& archive, std::stop_token stop) {
    std::size_t place = 0;  // of the reader's next entry
    while (!stop.stop_requested()) {
        const auto run = nextRun.fetch_add(1, std::memory_order_relaxed);
        if (run >= listing.runs.size()) break;
        for (auto i = listing.runs[run].begin; i < listing.runs[run].end && !stop.stop_requested(); ++i) {
            // Runs are taken in the archive's order, so a reader only moves forward, passing
            // over the other workers' entries.
            archive_entry* entry = nullptr;
            for (; place <= listing.files[i]; ++place) entry = in.next();
            // Only what the listing checked as a file is written here, never a link.
            if (!entry || archive_entry_filetype(entry) != AE_IFREG)
                throw std::runtime_error(archive.string() + " changed while it was expanded");
            out.write(in.get(), entry, stop);
        }
    }
    out.close();
}

// Answers the digests of the files written.
WrittenDigests writeFiles(const ArchiveFile& file, const Listing& listing, ExpansionBudget& budget,
                          int workers) {
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(workers), listing.runs.size());
    std::deque<ZipReader> readers;
    std::deque<EntryWriter> writers;
    for (std::size_t i = 0; i < count; ++i) {
        readers.emplace_back(file);
        writers.emplace_back(fs::path(), budget);
    }
    FirstFailure failure;
    std::atomic<std::size_t> nextRun{0};
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < count; ++i) {
            threads.emplace_back([&, i] {
                const Utf8Names utf8;
                try {
                    writeRuns(readers[i], writers[i], listing, nextRun, file.name, failure.token());
                } catch (const std::exception&) {
                    failure.record(std::current_exception());
                }
            });
        }
    }
    failure.rethrow();
    WrittenDigests written;
    // The disk writer never opens a file already there, so two writes of one name fail before this;
    // should they not, no digest could say which bytes stayed.
    for (auto& writer : writers)
        if (!written.merge(writer.takeWritten())) throw std::runtime_error("a file was written twice");
    return written;
}

// The names directly inside `folder`.
std::set<fs::path> namesIn(const fs::path& folder) {
    std::set<fs::path> names;
    for (const auto& item : fs::directory_iterator(folder)) names.insert(item.path().filename());
    return names;
}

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
        if (r != ARCHIVE_OK && r != ARCHIVE_EOF) failWith(in.get(), name);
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
            sizes.emplace_back(place, out.write(in.get(), entry, stop));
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
    Listing listing;
    std::vector<ListedEntry> entries;
};

Listed readListing(const ArchiveFile& file, const fs::path& root) {
    ZipReader in(file);
    Listed listed;
    listed.listing = list(in, root, [&](archive_entry* entry) {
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

// Runs `expansion` of `archive`, open, into the canonical `destination`, made when missing, which is
// the working folder meanwhile, names flagged as UTF-8 read as such; then checks the tree whole. A
// failure removes whatever the run added to `destination`.
WrittenDigests inDestination(
    const fs::path& archive, const fs::path& destination,
    const std::function<WrittenDigests(ArchiveFile& file, const fs::path& root)>& expansion) {
    const auto source = fs::absolute(archive);
    fs::create_directories(destination);
    const auto root = fs::canonical(destination);
    const auto before = namesIn(root);
    try {
        const Utf8Names utf8;
        ArchiveFile file(source);
        const InFolder inRoot(root);
        auto written = expansion(file, root);
        secureTree(root);
        return written;
    } catch (...) {
        // Links that are harmless by their text alone can lead out together, and the tree check
        // has not run over a failed expansion: nothing it wrote may stay.
        for (const auto& name : namesIn(root))
            if (!before.contains(name)) platform::removeTree(root / name);
        throw;
    }
}
}  // namespace

int ZipExpansion::defaultWorkers() {
    return std::min(platform::usableCores(), mostWorkers);
}

ZipExpansion::ZipExpansion(int workers) : workers_(std::max(workers, 1)) {}

WrittenDigests ZipExpansion::expand(const fs::path& archive, const fs::path& destination,
                                    ExpansionBudget& budget) const {
    return inDestination(archive, destination, [&](const ArchiveFile& file, const fs::path& root) {
        ZipReader in(file);
        const auto listing = list(in, root);
        // Folders first, all of them, on this thread alone; the workers then only make files.
        EntryWriter folders({}, budget);
        for (const auto& folder : listing.folders) folders.write(nullptr, folder.get());
        auto written = writeFiles(file, listing, budget, workers_);
        for (const auto& link : listing.links) folders.write(nullptr, link.get());
        folders.close();
        return written;
    });
}

WrittenDigests ZipExpansion::expandGrowing(const fs::path& archive, const fs::path& destination,
                                           ExpansionBudget& budget, const GrowingArchive& growth) const {
    return inDestination(archive, destination, [&](ArchiveFile& file, const fs::path& root) {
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
        const auto streamed = writeAsItArrives(file, growth, root, out, budget, workers_, written);
        listing.join();
        if (unlisted) std::rethrow_exception(unlisted);
        hold(*listed, streamed);
        settle(*listed, streamed, out, written);
        return written;
    });
}

}  // namespace platform::tools
