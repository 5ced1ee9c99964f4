#pragma once
#include <string>
#include <system_error>
#include <type_traits>

namespace platform {

// Why a static-code check failed; thrown as std::system_error in codeSigningCategory().
enum class CodeSigningError {
    unsignedCode = 1,        // the bundle carries no seal at all
    malformedSeal,           // a seal file cannot be read or is not of the expected form
    signatureInvalid,        // the signature does not verify over the seal's exact bytes
    untrusted,               // the chain does not reach an anchor or the signer may not sign code
    resourceModified,        // a sealed file is changed or missing, or an unsealed one was added
    invalidSymlink,          // a symbolic link points outside the bundle
    nestedCodeInvalid,       // a nested bundle lacks a valid seal of its own
    requirementUnsatisfied,  // the code is valid but does not meet the requirement
};

const std::error_category& codeSigningCategory();
std::error_code make_error_code(CodeSigningError error);

}  // namespace platform

template <>
struct std::is_error_code_enum<platform::CodeSigningError> : std::true_type {};
