#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The small readers the publishing tools share: whole files, JSON objects and decimal numbers.
namespace porvalis::ListingReads {

// The whole file; throws std::system_error with the errno of the failed open or read.
std::string bytes(const std::filesystem::path& file);
// The whole file when it is UTF-8 text; throws std::system_error otherwise.
std::string utf8Text(const std::filesystem::path& file);
// The file's top-level JSON object; none when it cannot be read, is not JSON or is no object.
std::optional<nlohmann::json> object(const std::filesystem::path& file);
// The member `key` when it is a string.
const std::string* stringAt(const nlohmann::json& object, const char* key);
// An optional "+" or "-" and digits only, within a signed 64-bit integer.
std::optional<std::int64_t> wholeNumber(std::string_view text);

// The one layout of every catalog the tools write: two-space indentation, keys sorted, "/" left
// as it is, so that equal content gives equal bytes. Throws nlohmann::json::type_error for text
// that is not UTF-8.
std::string catalogText(const nlohmann::json& value);

}  // namespace porvalis::ListingReads
