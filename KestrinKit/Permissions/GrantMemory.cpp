#include "KestrinKit/Permissions/GrantMemory.h"

#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

namespace kestrin::GrantMemory {

// A store that cannot be read or written leaves the memory as it was: a loss then goes
// unreported rather than the permission flow failing.

namespace {

std::string keyOf(std::string_view id) {
    return "grant." + std::string(id) + ".seen";
}

void markSeen(std::string_view id, platform::Defaults& defaults, std::string_view domain) {
    try {
        defaults.set(domain, keyOf(id), true);
    } catch (const std::system_error&) {
    }
}

}  // namespace

void record(std::string_view id, bool granted, platform::Defaults& defaults, std::string_view domain) {
    if (granted) markSeen(id, defaults, domain);
}

bool takeLost(std::string_view id, bool granted, platform::Defaults& defaults, std::string_view domain) {
    if (granted) {
        markSeen(id, defaults, domain);
        return false;
    }
    try {
        if (defaults.boolean(domain, keyOf(id)) != true) return false;
        defaults.remove(domain, keyOf(id));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace kestrin::GrantMemory
