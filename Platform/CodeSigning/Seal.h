#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "Platform/Bundle/PropertyList.h"

namespace platform {

// A certificate and its private key that seal bundles, with the intermediates to ship.
struct SigningIdentity {
    std::string certificatePem;
    std::string privateKeyPem;
    std::string chainPem;  // intermediate certificates, concatenated PEM; may be empty
};

// Seals `bundle`: Contents/_CodeSignature/CodeResources lists every item outside that folder
// (files with their SHA-256, symbolic links with their targets), and CodeSignature is a
// detached CMS by `identity` over CodeResources' exact bytes, with the chain. Without an
// identity the seal is ad hoc: an empty CodeSignature, which no certificate vouches for.
// An earlier seal and its notarization are replaced. Throws std::system_error.
void sealBundle(const std::filesystem::path& bundle, const std::string& identifier,
                const PropertyList::Dictionary& entitlements, const std::optional<SigningIdentity>& identity);

// Adds Contents/_CodeSignature/Notarization: a detached CMS by the notary over the same bytes
// as the seal's signature. Throws std::system_error.
void notarizeBundle(const std::filesystem::path& bundle, const SigningIdentity& notary);

}  // namespace platform
