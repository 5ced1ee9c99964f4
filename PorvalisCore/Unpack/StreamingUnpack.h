#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "Platform/Files/FileDescriptor.h"
#include "PorvalisCore/Unpack/GrowthLines.h"
#include "PorvalisCore/Unpack/Unpacker.h"

namespace porvalis {

// The unpack of a zip archive while it is downloaded, so that little of it is left once the last
// byte arrives: ditto expands each entry into `work`/unpacked as its bytes are stored, told on its
// standard input how far the archive is stored, and only once the whole archive's digest was checked
// that it is whole, when it holds the archive's listing against what it wrote (ditto -stream). Until then
// nothing it wrote is complete, and whatever ends the download first (a failure, a wrong digest, a
// cancel) ends ditto, which removes what it wrote. Where the archive cannot be expanded as it arrives,
// ditto writes nothing and the caller unpacks it once it is whole (Unpacker::unpack).
//
// Telling ditto never holds the download: a line goes at once where ditto's input has room, and a
// thread of its own sends the rest (GrowthLines); this process keeps no copy of ditto's end of the
// input, so a ditto that ended makes the sends fail. A
// ditto that ends before it is told the archive is whole (a crash, an out-of-memory kill), or leaves
// what it was told unread for the unpacker's stall bound, ends the unpack: `stop` is requested, and
// `failure` says why.
class StreamingUnpack {
public:
    // Makes `work`/unpacked as Unpacker::unpack does. `archiveBytes`, the catalog's size of the
    // archive, sets the expansion limit. ditto starts with the archive's first bytes; a request of
    // `stop` ends it.
    StreamingUnpack(const Unpacker& unpacker, const std::filesystem::path& work, std::uint64_t archiveBytes,
                    std::stop_token stop);
    // Ends ditto unless `finish` came first, and waits for it: nothing it wrote stays. ditto,
    // told the archive will never be whole, removes what it wrote and ends; one that has not ended
    // within the stall bound is ended.
    ~StreamingUnpack();
    StreamingUnpack(const StreamingUnpack&) = delete;
    StreamingUnpack& operator=(const StreamingUnpack&) = delete;

    // The download's stop: requested with the `stop` given, and once ditto failed (`failure`).
    std::stop_token stop() const { return stop_.get_token(); }

    // On the download's thread: `file` holds `bytes` bytes that no longer change. The first call
    // starts ditto on a thread of its own, on a link to `file` in `work` (none where the volume has
    // no links: the archive is then unpacked once whole). Returns at once. Never throws: a ditto that
    // cannot be started or told fails at `finish`.
    void stored(const std::filesystem::path& file, std::int64_t bytes) noexcept;

    // Why ditto failed before it was told the archive is whole, which ended the unpack: how it ended
    // (as Unpacker::run tells a tool's end), or that it stalled. None while it has not; never for a
    // ditto that ended for the `stop` given, or that said the archive cannot be expanded as it arrives.
    std::optional<Unpacker::Failure> failure() const;

    // Once the whole archive is stored and its digest checked: tells ditto, and waits for it.
    // Answers the app as Unpacker::unpack does, or none when the archive cannot be expanded as it
    // arrives or nothing was stored (nothing was written then: unpack it). Throws as
    // Unpacker::unpack does, and `failure` when there is one.
    std::optional<Unpacker::Unpacked> finish();

private:
    void start(const std::filesystem::path& file) noexcept;
    // Tells `bytes`: at once where ditto's input has room, else through the writer.
    void tell(std::int64_t bytes) noexcept;
    void wake() const noexcept;
    // Whether all that GrowthLines gives was sent, ditto's input is full, or it is closed.
    enum class Sent { all, full, closed };
    // Sends what GrowthLines gives while ditto's input takes it, without waiting, and keeps track of
    // what ditto takes. Called with lock_ held, from either thread, so that lines never interleave.
    Sent sendLocked();
    // The writer's thread: sends what is left until ditto's input closes, ditto stalls or `stop` is
    // requested.
    void write(std::stop_token stop);
    void endWriter() noexcept;
    // On the runner's thread, once ditto ended with `result`.
    void ended(const platform::Process::Result& result);
    void fail(Unpacker::Failure failure);

    std::filesystem::path ditto_, work_;
    Unpacker::Destination destination_;
    std::uint64_t archiveBytes_;
    std::int64_t tellEvery_;
    std::chrono::milliseconds stallBound_;
    std::stop_source stop_;
    std::stop_callback<std::function<void()>> stopWith_;
    platform::FileDescriptor ours_;       // our end of ditto's standard input
    platform::FileDescriptor wake_;       // an event that wakes the writer
    std::int64_t stored_ = 0, told_ = 0;  // the download's thread's
    bool started_ = false;                // the download's thread's
    mutable std::mutex lock_;
    GrowthLines lines_;       // under lock_
    bool toldWhole_ = false;  // under lock_
    // Since when ditto has left something unread without taking any of it, and how much was unread
    // after the last send: ditto stalls when it takes nothing for the bound. Under lock_.
    std::chrono::steady_clock::time_point quietSince_ = std::chrono::steady_clock::now();
    int unreadAfterSend_ = 0;
    std::optional<Unpacker::Failure> failure_;  // under lock_
    std::future<platform::Process::Result> result_;
    std::jthread writer_, runner_;  // last: joined before the rest goes
};

}  // namespace porvalis
