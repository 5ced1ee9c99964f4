#pragma once
#include <optional>

namespace kestrin {

// Tells a permission switched on or off between two observations from the first observation.
struct GrantWatch {
    enum class Change { landed, lost };

    std::optional<bool> granted;

    // None for the first observation and for one that matches the last.
    std::optional<Change> update(bool now);

    friend bool operator==(const GrantWatch&, const GrantWatch&) = default;
};

}  // namespace kestrin
