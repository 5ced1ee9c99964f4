#pragma once
#include <chrono>
#include <future>
#include <memory>
#include <vector>

namespace support {

// Tokens that what a test hands to a worker carries (a closure of an updater's environment): each
// is returned as the last copy holding it goes. A fixture whose closures reach its own members
// waits, before it goes, until every token is back, so that no worker reaches them afterwards.
class Leases {
public:
    std::shared_ptr<void> lend() {
        auto returned = std::make_shared<std::promise<void>>();
        returned_.push_back(returned->get_future());
        return std::shared_ptr<void>(nullptr, [returned](std::nullptr_t) { returned->set_value(); });
    }

    // Whether every token came back within `within`: what the workers did is seen afterwards.
    bool ended(std::chrono::seconds within = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        for (auto& returned : returned_)
            if (returned.wait_until(deadline) != std::future_status::ready) return false;
        return true;
    }

private:
    std::vector<std::future<void>> returned_;
};

}  // namespace support
