#pragma once
#include <memory>
#include <string_view>

namespace kestrin {

// Walks a UTF-8 text by user-perceived characters (extended grapheme clusters), so CR LF is one
// character and a mark combines with the character before it. The text must outlive the walk.
class Characters {
public:
    explicit Characters(std::string_view text);
    ~Characters();
    Characters(const Characters&) = delete;
    Characters& operator=(const Characters&) = delete;

    // The next character as a slice of the text; empty once the text is used up.
    std::string_view next();

private:
    struct Walk;
    std::string_view text_;
    std::unique_ptr<Walk> walk_;
};

}  // namespace kestrin
