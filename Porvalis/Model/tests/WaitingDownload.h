#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <stop_token>

#include "Porvalis/Model/PorvalisModel.h"
#include "PorvalisCore/Unpack/CancellationError.h"

namespace porvalis::test {

// A download that holds its job until the test releases it or the job is stopped.
class WaitingDownload {
public:
    PorvalisModel::Download closure() {
        return
            [this](const platform::Url&, const std::filesystem::path&, const Installer::Report&, std::int64_t,
                   std::stop_token stop, const Downloader::Stored&) -> platform::Sha256::Digest {
                std::unique_lock lock(mutex_);
                // The wait takes the token itself: a stop requested between its look and its sleep
                // still wakes it, where a callback that notifies without the mutex would be missed.
                changed_.wait(lock, stop, [&] { return released_; });
                if (stop.stop_requested()) throw CancellationError{};
                throw InstallFailure::offline();
            };
    }
    // Lets every download end, as offline.
    void release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable_any changed_;
    bool released_ = false;
};

}  // namespace porvalis::test
