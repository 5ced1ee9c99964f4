#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {

// User-perceived characters (extended grapheme clusters) of a UTF-8 text, so CR LF is one
// character and a mark combines with the character before it. Invalid bytes count as characters
// of their own. The one place the engine counts or cuts texts by characters.
class Characters {
public:
    // Walks `text`, which must outlive the walk.
    explicit Characters(std::string_view text);
    ~Characters();
    Characters(const Characters&) = delete;
    Characters& operator=(const Characters&) = delete;

    // The next character as a slice of the text; empty once the text is used up.
    std::string_view next();

    static std::int64_t count(std::string_view text);
    // The first `count` characters (all of a shorter text).
    static std::string_view prefix(std::string_view text, std::int64_t count);
    // The byte offset where the last character starts; 0 for an empty text.
    static std::size_t lastStart(std::string_view text);

private:
    struct Walk;
    std::string_view text_;
    std::unique_ptr<Walk> walk_;
};

}  // namespace platform
