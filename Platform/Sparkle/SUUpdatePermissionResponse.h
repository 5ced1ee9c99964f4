#pragma once

namespace platform {

// A user driver's answer to the question whether updates may be checked automatically.
struct SUUpdatePermissionResponse {
    bool automaticUpdateChecks = false;
    bool sendSystemProfile = false;

    friend bool operator==(const SUUpdatePermissionResponse&, const SUUpdatePermissionResponse&) = default;
};

}  // namespace platform
