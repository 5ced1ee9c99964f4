// The requirement compiler reads text built from catalog identifiers: whatever the bytes, it
// must neither crash nor yield a quoted value that holds a quotation mark.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Platform/CodeSigning/Requirement.h"

namespace {

bool holdsQuote(const platform::Requirement::Clause& clause) {
    if (const auto* identifier = std::get_if<platform::Requirement::Identifier>(&clause))
        return identifier->value.find('"') != std::string::npos;
    if (const auto* ou = std::get_if<platform::Requirement::SubjectOU>(&clause))
        return ou->value.find('"') != std::string::npos;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto requirement = platform::Requirement::compile(text);
    if (!requirement) return 0;
    if (requirement->clauses.empty()) std::abort();
    for (const auto& clause : requirement->clauses)
        if (holdsQuote(clause)) std::abort();
    if (platform::Requirement::compile(text) != requirement) std::abort();
    return 0;
}
