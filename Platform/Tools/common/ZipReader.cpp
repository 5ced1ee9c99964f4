/*
 * Feeds one zip archive to libarchive through callbacks that share a position and a window of
 * bytes. read hands out what the window holds from the position on, and refills it when the
 * position lies outside; seek and skip merely move the position. As pread takes its own offset,
 * several readers can use one descriptor at once.
 */
#include "Platform/Tools/common/ZipReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace platform::tools {

namespace {

// What each reader holds of the archive at a time, read on from where the last window ended; after a
// seek only a glimpse, as a seek is mostly to the header of an entry the reader passes over: a full
// window there would read the other workers' entries too, once for every reader.
constexpr std::size_t windowBytes = std::size_t{256} << 10;
constexpr std::size_t glimpseBytes = std::size_t{4} << 10;

}  // namespace

ArchiveFile::ArchiveFile(const std::filesystem::path& path)
    : name(path), fd(platform::FileDescriptor::open(path, O_RDONLY)) {
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot inspect " + path.string());
    // The size bounds the reads of a whole archive, and st_size is the length of the data for a
    // regular file.
    if (!S_ISREG(info.st_mode)) throw std::runtime_error(path.string() + " is not a file");
    size = info.st_size;
}

ZipReader::ZipReader(const ArchiveFile& file, const GrowingArchive* growth, std::int64_t from)
    : file_(file), growth_(growth), window_(new char[windowBytes]), position_(from), in_(archive_read_new()) {
    // The callbacks get this address back, so the reader must stay where it was built; `file` and
    // `growth` must outlive it.
    archive_read_set_callback_data(in_.get(), this);
    archive_read_set_read_callback(in_.get(), read);
    if (growth_) {
        archive_read_support_format_zip_streamable(in_.get());
    } else {
        archive_read_support_format_zip_seekable(in_.get());
        archive_read_set_seek_callback(in_.get(), seek);
        archive_read_set_skip_callback(in_.get(), skip);
    }
    if (archive_read_open1(in_.get()) != ARCHIVE_OK) fail(file_.name.string());
}

archive_entry* ZipReader::next() {
    archive_entry* entry = nullptr;
    const int r = archive_read_next_header(in_.get(), &entry);
    if (r == ARCHIVE_EOF) return nullptr;
    if (r != ARCHIVE_OK) fail(file_.name.string());
    return entry;
}

void ZipReader::fail(const std::string& context) const {
    throwIfEnded(context);
    failWith(in_.get(), context);
}

void ZipReader::throwIfEnded(const std::string& context) const {
    if (ended_) throw std::runtime_error(context + ": " + *ended_);
}

la_ssize_t ZipReader::read(archive* a, void* data, const void** buffer) {
    auto& self = *static_cast<ZipReader*>(data);
    std::int64_t end = 0;
    try {
        // A growing archive's size is not the file's: only its final bytes are read.
        end = self.growth_ ? self.growth_->after(self.position_) : self.file_.size;
    } catch (const std::runtime_error& error) {
        // Kept here because libarchive may replace the error text; the exception itself must not
        // pass through its C code.
        self.ended_ = error.what();
        archive_set_error(a, EIO, "%s", error.what());
        return ARCHIVE_FATAL;
    }
    if (self.position_ >= end) return 0;
    if (self.position_ < self.start_ || self.position_ >= self.start_ + self.length_) {
        // After a glimpse at 10000 the window is [10000, 14096): reading on at 14096 asks for up
        // to 262144 bytes, a seek to 20000 for 4096.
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
    // With that window, a seek back to 12000 gives 2096 bytes without a system call and leaves the
    // position at 14096, so the next read goes onward.
    const auto given = self.start_ + self.length_ - self.position_;
    self.position_ += given;
    return given;
}

la_int64_t ZipReader::seek(archive*, void* data, la_int64_t offset, int whence) {
    auto& self = *static_cast<ZipReader*>(data);
    const la_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? self.position_ : self.file_.size;
    // Refuses a place before the first byte; one past the end is accepted, and read then answers
    // 0, the end of the file.
    if (offset < -base) return ARCHIVE_FATAL;
    self.position_ = base + offset;
    return self.position_;
}

la_int64_t ZipReader::skip(archive*, void* data, la_int64_t request) {
    auto& self = *static_cast<ZipReader*>(data);
    // At 900 of 1000 bytes, a request for 300 skips 100. The inner max keeps the upper bound from
    // falling below 0 when a seek went past the end, which clamp does not allow.
    const auto skipped =
        std::clamp<la_int64_t>(request, 0, std::max<la_int64_t>(self.file_.size - self.position_, 0));
    self.position_ += skipped;
    return skipped;
}

}  // namespace platform::tools
