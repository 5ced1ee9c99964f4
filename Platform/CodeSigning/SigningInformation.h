#pragma once
#include <optional>
#include <string>

#include "Platform/Bundle/PropertyList.h"

namespace platform {

// What a seal says about the code, read without checking it.
struct SigningInformation {
    std::optional<std::string> identifier;
    // The signer certificate's subject OU; with the signing-information flag, none for an ad-hoc seal.
    std::optional<std::string> teamIdentifier;
    // The sealed entitlements dictionary; with the requirement-information flag.
    std::optional<PropertyList> entitlements;
};

}  // namespace platform
