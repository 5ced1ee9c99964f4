/*
 * Keeps a sorted map from relative path to digest, and turns it into text and back. The order lets
 * the records below a folder be copied as one contiguous run, and makes equal sets of records
 * print the same text.
 */
#include "Platform/Crypto/WrittenDigests.h"

#include <utility>

namespace platform {
namespace {

constexpr std::size_t hexDigits = 64;

std::optional<int> hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return std::nullopt;
}

// Reads the first 64 characters without checking the length; parse makes sure they are there.
std::optional<WrittenDigests::Value> fromHex(std::string_view hex) {
    WrittenDigests::Value value{};
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto high = hexValue(hex[2 * i]), low = hexValue(hex[2 * i + 1]);
        if (!high || !low) return std::nullopt;
        value[i] = static_cast<std::uint8_t>(*high << 4 | *low);
    }
    return value;
}

}  // namespace

bool WrittenDigests::add(std::string file, const Value& digest) {
    return files_.emplace(std::move(file), digest).second;
}

void WrittenDigests::remove(std::string_view file) {
    if (const auto it = files_.find(file); it != files_.end()) files_.erase(it);
}

bool WrittenDigests::merge(WrittenDigests&& other) {
    // std::map::merge leaves behind the records whose path is already here, so the sizes add up
    // only when no path was in both: 3 and 2 records sharing one path give 4, not 5.
    const auto before = files_.size() + other.files_.size();
    files_.merge(other.files_);
    return files_.size() == before;
}

const WrittenDigests::Value* WrittenDigests::find(const std::string& file) const {
    const auto it = files_.find(file);
    return it == files_.end() ? nullptr : &it->second;
}

WrittenDigests WrittenDigests::below(std::string_view folder) const {
    WrittenDigests result;
    // The slash keeps siblings out: below "A", "A/x" becomes "x" while "AB/x" is passed over.
    const auto prefix = std::string(folder) + "/";
    for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.starts_with(prefix); ++it)
        result.files_.emplace_hint(result.files_.end(), it->first.substr(prefix.size()), it->second);
    return result;
}

std::string WrittenDigests::text() const {
    std::string text;
    for (const auto& [file, digest] : files_) {
        text += Sha256::Digest{digest, 0}.hex();
        text += ' ';
        text += file;
        text += '\0';
    }
    return text;
}

std::optional<WrittenDigests> WrittenDigests::parse(std::string_view text) {
    WrittenDigests result;
    while (!text.empty()) {
        const auto end = text.find('\0');
        // With 64 digits, a space and at least one character of path, the zero byte stands at
        // index 66 or later. Testing that first keeps text[hexDigits] within the text.
        if (end == std::string_view::npos || end < hexDigits + 2 || text[hexDigits] != ' ')
            return std::nullopt;
        const auto digest = fromHex(text.substr(0, hexDigits));
        if (!digest || !result.add(std::string(text.substr(hexDigits + 1, end - hexDigits - 1)), *digest))
            return std::nullopt;
        text.remove_prefix(end + 1);
    }
    return result;
}

}  // namespace platform
