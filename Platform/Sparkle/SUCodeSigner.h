#pragma once
#include <optional>
#include <string>

namespace platform {

// Who sealed a bundle, as the code-signing check reports it for a valid seal.
struct SUCodeSigner {
    std::optional<std::string> identifier;
    std::optional<std::string> team;

    friend bool operator==(const SUCodeSigner&, const SUCodeSigner&) = default;
};

}  // namespace platform
