#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace porvalis {

// What ditto is told on its standard input while it unpacks an archive as it arrives
// (platform::tools::GrowingArchive): a line with the count of bytes stored so far, as often as it
// grows, then "end" once the archive is whole. Only the latest count matters, so a count replaces
// one not yet begun; a line begun is finished before the next one begins, however the sends cut it,
// so that two lines never run into one. Not thread-safe.
class GrowthLines {
public:
    // `bytes` of the archive are stored.
    void stored(std::int64_t bytes);
    // The archive is whole: "end" follows the last count. Counts after it are dropped.
    void whole();

    // The bytes to send now: the rest of the line begun, else the next line whole; empty when there
    // is nothing to tell. Valid until the next call.
    std::string_view next();
    // The first `count` bytes that `next` answered were sent.
    void sent(std::size_t count);
    // Everything was sent, "end" included.
    bool ended() const { return ending_ && line_.size() == sent_; }

private:
    std::string line_;
    std::size_t sent_ = 0;
    std::optional<std::int64_t> count_;  // the latest count, no line of it begun
    bool whole_ = false, ending_ = false;
};

}  // namespace porvalis
