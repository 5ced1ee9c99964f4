/*
 * Turns text into the form a desktop entry stores and back again. Writers check an identifier with
 * checkId and text with isUtf8, then escape values with stringValue. Reading undoes two layers in
 * a fixed order: values parses the stream and undoes the string escapes, then execWords takes an
 * Exec value from that map and undoes its quoting. For example, "a\\$b" in the file, quotes
 * included, leaves values as "a\$b" and execWords as the word a$b. The functions share no state.
 */
#include "Platform/Desktop/DesktopEntry.h"

#include <vector>

#include <unicode/utf8.h>

#include <cstdint>
#include <system_error>

namespace platform::DesktopEntry {
namespace {

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // The carriage return counts as blank at this end, so "[Desktop Entry]" still matches its
    // group in a file with CRLF line endings.
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

std::string unescaped(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the end of the value has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
            case 's':
                out += ' ';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            // This also covers the doubled backslash, which becomes one; an unknown escape loses
            // its backslash.
            default:
                out += value[i];
        }
    }
    return out;
}

}  // namespace

void checkId(std::string_view id, std::string_view what) {
    if (id.empty() || id.front() == '.' || id.find('/') != std::string_view::npos ||
        id.find('\0') != std::string_view::npos) {
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                "not " + std::string(what) + " name: " + std::string(id));
    }
}

std::string stringValue(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool isUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t at = 0; at < length;) {
        UChar32 c = 0;
        // U8_NEXT moves `at` past the sequence it reads, so the loop has no step of its own;
        // `length` keeps it from reading past a sequence cut short at the end.
        U8_NEXT(bytes, at, length, c);
        // Negative for a malformed or overlong sequence, a surrogate, or a value past U+10FFFF.
        if (c < 0) return false;
    }
    return true;
}

std::map<std::string, std::string> values(std::istream& in) {
    std::map<std::string, std::string> found;
    bool inEntry = false;
    for (std::string line; std::getline(in, line);) {
        const auto text = trimmed(line);
        if (text.empty() || text.front() == '#') continue;
        if (text.front() == '[') {
            inEntry = text == "[Desktop Entry]";
            continue;
        }
        const auto equals = text.find('=');
        if (inEntry && equals != std::string::npos) {
            // Trimming comes before unescaping, so a leading blank written as "\s" survives.
            // emplace leaves a key already found as it is.
            found.emplace(trimmed(text.substr(0, equals)), unescaped(trimmed(text.substr(equals + 1))));
        }
    }
    return found;
}

std::vector<std::string> execWords(std::string_view exec) {
    std::string value;
    for (std::size_t at = 0; at < exec.size(); ++at) {
        value += exec[at];
        // Skips the second sign of a pair, so "%%%%" gives "%%"; a single "%" stays.
        if (exec[at] == '%' && at + 1 < exec.size() && exec[at + 1] == '%') ++at;
    }
    std::vector<std::string> found;
    std::string word;
    // Tells an empty quoted word from no word: a '' b gives three words, the middle one empty.
    bool inWord = false;
    char quote = 0;
    for (std::size_t at = 0; at < value.size(); ++at) {
        const char c = value[at];
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                word += c;
        } else if (quote == '"') {
            if (c == '"') {
                quote = 0;
            } else if (c == '\\' && at + 1 < value.size() &&
                       std::string_view("\"`$\\").find(value[at + 1]) != std::string_view::npos) {
                word += value[++at];
            } else {
                // A backslash before any other character stays in the word here.
                word += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) found.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            inWord = true;
            if (c == '\'' || c == '"')
                quote = c;
            else if (c == '\\' && at + 1 < value.size())
                word += value[++at];
            else
                word += c;
        }
    }
    if (inWord) found.push_back(std::move(word));
    return found;
}

}  // namespace platform::DesktopEntry
