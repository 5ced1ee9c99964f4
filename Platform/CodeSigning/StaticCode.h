#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Platform/CodeSigning/Requirement.h"
#include "Platform/CodeSigning/SigningInformation.h"
#include "Platform/Crypto/WrittenDigests.h"

namespace platform {

namespace detail {
struct StaticCodeMemo;
}

// A bundle on disk as code whose seal can be checked (see SealFormat.h for the layout).
class StaticCode {
public:
    // Validity flags, with the values the engine passes.
    static constexpr std::uint32_t checkAllArchitectures = 0x1;
    static constexpr std::uint32_t doNotValidateResources = 0x4;
    static constexpr std::uint32_t checkNestedCode = 0x8;
    static constexpr std::uint32_t strictValidate = 0x10;
    static constexpr std::uint32_t enforceRevocationChecks = 0x40000000;

    // Signing-information flags.
    static constexpr std::uint32_t signingInformationFlag = 0x2;
    static constexpr std::uint32_t requirementInformationFlag = 0x4;

    // None when `bundle` is not a folder. `written` holds the digests of the bundle's files as
    // their writer took them, by paths relative to the bundle: the check takes those for the files'
    // contents (of nested bundles too) and reads back only the files without one. Only for a
    // bundle no one else could have changed since it was written; its names and kinds are read
    // from the disk all the same.
    static std::optional<StaticCode> createWithPath(const std::filesystem::path& bundle,
                                                    std::shared_ptr<const WrittenDigests> written = nullptr);

    const std::filesystem::path& path() const { return path_; }

    // Checks the seal's signature and chain against TrustAnchors::current(), then as the flags
    // ask the sealed files and nested bundles, then the requirement when one is given. This
    // object remembers the seal it parsed and the files it found intact under it, and does not
    // parse or hash them again while the seal's bytes stay the same.
    // Throws std::system_error in codeSigningCategory().
    void checkValidity(std::uint32_t flags, const Requirement* requirement) const;

    // Reads the seal without checking it. Throws std::system_error (unsignedCode, malformedSeal).
    SigningInformation signingInformation(std::uint32_t flags) const;

private:
    StaticCode(std::filesystem::path path, std::shared_ptr<const WrittenDigests> written,
               std::string writtenPrefix);

    std::filesystem::path path_;
    std::shared_ptr<detail::StaticCodeMemo> memo_;
    std::shared_ptr<const WrittenDigests> written_;
    std::string writtenPrefix_;  // this bundle's path in `written_`, with a closing slash; empty at the top
};

}  // namespace platform
