#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "KestrinKit/Storage/JSONDate.h"

namespace kestrin {

namespace detail {
// The file's bytes; none when it cannot be read for any reason.
std::optional<std::string> readStoreFile(const std::filesystem::path& file);
// The file's bytes; none when it does not exist. Throws std::system_error when it exists and cannot
// be read (EACCES, EIO, a folder at its name).
std::optional<std::string> readExistingStoreFile(const std::filesystem::path& file);
// Moves an undecodable file aside as "<stem>.unreadable-<local yyyyMMdd-HHmmss>.json" ("-2", "-3", …
// before ".json" when that name is taken) without replacing anything, and logs what happened under
// `subsystem`, category "store".
void quarantineStoreFile(const std::filesystem::path& file, const std::string& subsystem,
                         const std::string& decodingError);
// Makes the folder and writes compact JSON atomically; throws std::system_error.
void writeStoreFile(const std::filesystem::path& file, const nlohmann::json& json);
void removeStoreFile(const std::filesystem::path& file);
}  // namespace detail

// One value kept in one JSON file: a missing file reads as nothing, an undecodable one is moved
// aside (never deleted) and reads as nothing, and a write replaces the file whole or not at all.
// Keys are written sorted and dates as ISO 8601 texts. Takes no lock: callers that share a file
// between threads serialise their calls.
template <typename Value>
struct JSONFileStore {
    std::filesystem::path url;
    std::string subsystem;

    JSONFileStore(std::filesystem::path url, std::string subsystem)
        : url(std::move(url)), subsystem(std::move(subsystem)) {}

    std::optional<Value> load() const { return decode(detail::readStoreFile(url)); }

    // As load, but a file that exists and cannot be read (EACCES, EIO) throws std::system_error
    // rather than reading as nothing: for a caller that must never write over what it could not read.
    std::optional<Value> loadExisting() const { return decode(detail::readExistingStoreFile(url)); }

    // Throws std::system_error when the folder cannot be made, the value cannot be written as JSON
    // (text that is not UTF-8) or the file cannot be written; the previous file then stays whole.
    void save(const Value& value) const { detail::writeStoreFile(url, nlohmann::json(value)); }

    // Failures, a missing file included, are ignored.
    void remove() const { detail::removeStoreFile(url); }

private:
    std::optional<Value> decode(const std::optional<std::string>& bytes) const {
        if (!bytes) return std::nullopt;
        try {
            auto parsed = nlohmann::json::parse(*bytes);
            // A JSON value is the parsed one itself: get would copy every node of it.
            if constexpr (std::is_same_v<Value, nlohmann::json>) {
                return parsed;
            } else {
                return parsed.template get<Value>();
            }
        } catch (const nlohmann::json::exception& error) {
            detail::quarantineStoreFile(url, subsystem, error.what());
            return std::nullopt;
        }
    }
};

}  // namespace kestrin
