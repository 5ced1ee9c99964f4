#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>

namespace platform::tools {

// How much of an archive that its writer, another process, is still writing is final, as the
// writer tells it through a descriptor: a line with the count of bytes final so far each time it
// grows, then a line "end" once the archive is whole and its writer has checked it. A descriptor
// that closes before "end", or a line of another form, means the archive will never be whole.
class GrowingArchive {
public:
    // Reads the writer's lines from `fd` until "end" or until it closes. On a thread of its own.
    void follow(int fd);

    // Waits until more than `position` bytes are final or the archive is whole; answers the count
    // final then, which is at most `position` only at the whole archive's end. Throws
    // std::runtime_error when the archive will never be whole.
    std::int64_t after(std::int64_t position) const;
    // Waits until the archive is whole and answers its size; none once `stop` is requested. Throws as
    // `after` does.
    std::optional<std::int64_t> whole(std::stop_token stop) const;

private:
    enum class State { growing, whole, broken };

    void set(std::int64_t final, State state);

    mutable std::mutex lock_;
    mutable std::condition_variable_any changed_;
    std::int64_t final_ = 0;
    State state_ = State::growing;
};

}  // namespace platform::tools
