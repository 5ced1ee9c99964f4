#pragma once
#include <optional>
#include <string>

namespace platform {

// Who sealed a bundle, as the code-signing check reports it for a valid seal, and the marks of a
// release build that an update must keep.
struct SUCodeSigner {
    std::optional<std::string> identifier;
    std::optional<std::string> team;
    bool developerID = false;  // a Developer ID application certificate under its authority
    bool notarized = false;    // a notary's signature covers the seal
    bool debuggable = false;   // the get-task-allow entitlement is granted

    friend bool operator==(const SUCodeSigner&, const SUCodeSigner&) = default;
};

}  // namespace platform
