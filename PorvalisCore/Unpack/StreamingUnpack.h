#pragma once
#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <stop_token>
#include <thread>

#include "Platform/Files/FileDescriptor.h"
#include "PorvalisCore/Unpack/Unpacker.h"

namespace porvalis {

// The unpack of a zip archive while it is downloaded, so that little of it is left once the last
// byte arrives: ditto expands each entry into `work`/unpacked as its bytes are stored, told on its
// standard input how far the archive is stored, and only once the whole archive's digest was checked
// that it is whole, when it holds the archive's listing against what it wrote (ditto -stream). Until then
// nothing it wrote is complete, and whatever ends the download first (a failure, a wrong digest, a
// cancel) ends ditto, which removes what it wrote. Where the archive cannot be expanded as it arrives,
// ditto writes nothing and the caller unpacks it once it is whole (Unpacker::unpack).
class StreamingUnpack {
public:
    // Makes `work`/unpacked as Unpacker::unpack does. `archiveBytes`, the catalog's size of the
    // archive, sets the expansion limit. ditto starts with the archive's first bytes; a request of
    // `stop` ends it.
    StreamingUnpack(const Unpacker& unpacker, const std::filesystem::path& work, std::uint64_t archiveBytes,
                    std::stop_token stop);
    // Ends ditto unless `finish` came first, and waits for it: nothing it wrote stays.
    ~StreamingUnpack();
    StreamingUnpack(const StreamingUnpack&) = delete;
    StreamingUnpack& operator=(const StreamingUnpack&) = delete;

    // On the download's thread: `file` holds `bytes` bytes that no longer change. The first call
    // starts ditto on a thread of its own, on a link to `file` in `work` (none where the volume has
    // no links: the archive is then unpacked once whole). Never throws: a ditto that cannot be
    // started or told fails at `finish`.
    void stored(const std::filesystem::path& file, std::int64_t bytes) noexcept;

    // Once the whole archive is stored and its digest checked: tells ditto, and waits for it.
    // Answers the app as Unpacker::unpack does, or none when the archive cannot be expanded as it
    // arrives or nothing was stored (nothing was written then: unpack it). Throws as
    // Unpacker::unpack does.
    std::optional<Unpacker::Unpacked> finish();

private:
    void start(const std::filesystem::path& file) noexcept;
    void tell(std::int64_t bytes) noexcept;
    void end() noexcept;

    std::filesystem::path ditto_, work_;
    Unpacker::Destination destination_;
    std::uint64_t archiveBytes_;
    std::int64_t tellEvery_;
    std::stop_token stop_;
    platform::FileDescriptor ours_, theirs_;  // the two ends of ditto's standard input
    std::int64_t stored_ = 0, told_ = 0;
    bool started_ = false;
    std::future<platform::Process::Result> result_;
    std::jthread runner_;  // last: joined before the rest goes
};

}  // namespace porvalis
