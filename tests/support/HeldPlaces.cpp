/*
 * Puts a gate in front of the disk's four read functions: a read is counted first, then waits on a
 * shared future if its place is held, and only then goes to the disk. The functions own the state
 * through a shared pointer and never touch the HeldPlaces object itself.
 */
#include "tests/support/HeldPlaces.h"

#include <chrono>
#include <utility>

namespace support {

namespace fs = std::filesystem;

HeldPlaces::HeldPlaces(std::set<fs::path> held) : state_(std::make_shared<State>()) {
    state_->held = std::move(held);
}

HeldPlaces::~HeldPlaces() {
    release();
}

platform::PlaceReader::Access HeldPlaces::access() const {
    const auto disk = platform::PlaceReader::disk();
    const auto enter = [state = state_](const fs::path& place) {
        {
            // Locked for the count alone: a lock kept through the wait below would block started()
            // and the other reads.
            const std::scoped_lock lock(state->mutex);
            ++state->started[place];
        }
        if (state->held.contains(place)) state->released.wait_for(std::chrono::seconds(20));
    };
    return {[enter, list = disk.list](const fs::path& folder) {
                enter(folder);
                return list(folder);
            },
            [enter, open = disk.open](const fs::path& bundle) {
                enter(bundle);
                return open(bundle);
            },
            [enter, stand = disk.stand](const fs::path& place) {
                enter(place);
                return stand(place);
            },
            [enter, judge = disk.judge](const fs::path& bundle) {
                enter(bundle);
                return judge(bundle);
            }};
}

void HeldPlaces::release() {
    // A promise takes a value only once, so the flag lets the destructor follow an explicit
    // release().
    if (!std::exchange(released_, true)) state_->release.set_value();
}

int HeldPlaces::started(const fs::path& place) const {
    const std::scoped_lock lock(state_->mutex);
    const auto found = state_->started.find(place);
    return found == state_->started.end() ? 0 : found->second;
}

}  // namespace support
