/*
 * Builds output names and counts upward until one is free. Both url overloads go through
 * firstFree; the one that starts from an input also skips the input's own path. Nothing is created
 * or reserved here, so a name can be taken between the answer and its use.
 */
#include "KestrinKit/Files/OutputNaming.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace kestrin::OutputNaming {
namespace {

namespace fs = std::filesystem;

fs::path candidate(const fs::path& folder, std::string_view stem, std::string_view extension, int number) {
    std::string name(stem);
    // Number 1 leaves the name bare, so "report.pdf" is followed by "report 2.pdf".
    if (number > 1) name += " " + std::to_string(number);
    if (!extension.empty()) name += "." + std::string(extension);
    return folder / name;
}

// A key for comparing only: dots are resolved in the text without touching the disk, and the root
// locale keeps the result independent of the user's language.
std::string folded(const fs::path& path) {
    std::string text;
    icu::UnicodeString::fromUTF8(path.lexically_normal().string())
        .toLower(icu::Locale::getRoot())
        .toUTF8String(text);
    return text;
}

fs::path firstFree(const fs::path& folder, std::string_view stem, std::string_view extension,
                   const Exists& exists, const std::function<bool(const fs::path&)>& skip) {
    for (int number = 1;; ++number) {
        auto path = candidate(folder, stem, extension, number);
        // There is no upper limit, so `exists` must answer false at some point.
        if (!skip(path) && !exists(path)) return path;
    }
}

}  // namespace

fs::path url(const fs::path& input, const std::optional<std::string>& suffix, std::string_view extension,
             const std::optional<fs::path>& folder, const Exists& exists) {
    const auto where = folder.value_or(input.parent_path());
    std::string stem = input.stem().string();
    if (suffix) stem += " " + *suffix;
    const auto inputKey = folded(input);
    return firstFree(where, stem, extension, exists,
                     [&](const fs::path& path) { return folded(path) == inputKey; });
}

fs::path url(std::string_view stem, std::string_view extension, const fs::path& folder,
             const Exists& exists) {
    return firstFree(folder, stem, extension, exists, [](const fs::path&) { return false; });
}

}  // namespace kestrin::OutputNaming
