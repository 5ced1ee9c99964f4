#pragma once
#include <compare>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "KestrinKit/Updates/AppcastEntry.h"
#include "KestrinKit/Updates/UpdatePick.h"

namespace kestrin {

// The rule that chooses an update from an appcast, with the version order handed in by the
// caller (the update framework's comparator), so the kit stays free of the framework.
namespace UpdateRules {

// less: the first version is older than the second; equal: the same; greater: newer.
using VersionComparison = std::function<std::strong_ordering(std::string_view, std::string_view)>;

// The newest entry newer than `running`; among equal versions the first in feed order.
UpdatePick pick(const std::vector<AppcastEntry>& entries, std::string_view running,
                const VersionComparison& compare);

}  // namespace UpdateRules
}  // namespace kestrin
