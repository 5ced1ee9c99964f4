/*
 * Turns a CodeSigningError into a std::error_code whose category supplies the English text, so a
 * failure can travel as a std::system_error and still be compared with its enumerator.
 */
#include "Platform/CodeSigning/CodeSigningError.h"

namespace platform {
namespace {

class Category : public std::error_category {
public:
    const char* name() const noexcept override { return "code signing"; }
    std::string message(int value) const override {
        // Without a default label the compiler can warn about an enumerator that has no text; a
        // number outside the enum, such as 0 or 9, drops to the fallback after the switch.
        switch (static_cast<CodeSigningError>(value)) {
            case CodeSigningError::unsignedCode:
                return "code object is not signed";
            case CodeSigningError::malformedSeal:
                return "the code signature is malformed";
            case CodeSigningError::signatureInvalid:
                return "the code signature is invalid";
            case CodeSigningError::untrusted:
                return "the signing certificate is not trusted for code signing";
            case CodeSigningError::resourceModified:
                return "a sealed resource is missing, modified or added";
            case CodeSigningError::invalidSymlink:
                return "a symbolic link points outside the bundle";
            case CodeSigningError::nestedCodeInvalid:
                return "nested code is unsigned, modified or invalid";
            case CodeSigningError::requirementUnsatisfied:
                return "the code does not satisfy the requirement";
        }
        return "unknown code-signing error";
    }
};

}  // namespace

const std::error_category& codeSigningCategory() {
    // Error categories compare by address, so all codes must share this one object.
    static const Category category;
    return category;
}

std::error_code make_error_code(CodeSigningError error) {
    // Enumerators start at 1 because std::error_code tests 0 as no error; untrusted, for example,
    // becomes 4.
    return {static_cast<int>(error), codeSigningCategory()};
}

}  // namespace platform
