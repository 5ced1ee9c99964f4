#pragma once
#include <exception>
#include <string>

namespace porvalis {

// Why catalog bytes did not become a catalog at all (bad rows never fail a document).
class CatalogError : public std::exception {
public:
    enum class Code {
        notJSON,          // the JSON reader refused the text; the detail is its message
        readCorrupt,      // valid JSON whose top level is not an object
        fileReadCorrupt,  // the shipped catalog is missing or declares a newer format
    };

    explicit CatalogError(Code code, std::string detail = {});

    Code code() const { return code_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    Code code_;
    std::string text_;
};

}  // namespace porvalis
