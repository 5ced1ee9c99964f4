#pragma once
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "Platform/Workspace/PlaceReader.h"

namespace support {

// The disk, as PlaceReader reaches it, where the listings, bundle reads, standings and judgements of
// chosen places do not answer until release(), like a link into a network mount that hangs, or for 20
// seconds, so that a caller that waits for them without a bound fails its test rather than hang it.
// Every read is counted. The access shares this object's state, so it may outlive it; reads still
// held when it goes are released.
class HeldPlaces {
public:
    explicit HeldPlaces(std::set<std::filesystem::path> held);
    ~HeldPlaces();
    HeldPlaces(const HeldPlaces&) = delete;
    HeldPlaces& operator=(const HeldPlaces&) = delete;

    platform::PlaceReader::Access access() const;
    // Lets every held read, and those to come, go on.
    void release();
    // How many reads of `place`, listing, bundle, standing or judgement, have started.
    int started(const std::filesystem::path& place) const;

private:
    struct State {
        std::set<std::filesystem::path> held;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::mutex mutex;
        std::map<std::filesystem::path, int> started;
    };
    std::shared_ptr<State> state_;
    bool released_ = false;
};

}  // namespace support
