#include "Platform/Defaults/Defaults.h"

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>

#include "Platform/Files/AtomicWrite.h"
#include "Platform/Files/MoveAside.h"
#include "Platform/Files/ReadFile.h"
#include "Platform/Text/JsonInteger.h"

namespace platform {
namespace {

// One lock for every Defaults value, so two of them on the same folder cannot interleave a
// read-modify-write of one domain.
std::mutex& storeLock() {
    static std::mutex mutex;
    return mutex;
}

[[noreturn]] void fail(int code, const std::string& what) {
    throw std::system_error(code, std::generic_category(), what);
}

// None when the file does not exist.
std::optional<std::string> readIfPresent(const std::filesystem::path& file) {
    try {
        return readFile(file);
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::no_such_file_or_directory) return std::nullopt;
        throw;
    }
}

// The domain's object; an undecodable file is moved aside and reads as empty. Call with the lock held.
nlohmann::json load(const std::filesystem::path& file) {
    const auto bytes = readIfPresent(file);
    if (!bytes) return nlohmann::json::object();
    auto decoded = nlohmann::json::parse(*bytes, nullptr, false);
    if (decoded.is_object()) return decoded;
    moveAside(file, {file.filename().string() + ".corrupt-", "%Y%m%dT%H%M%SZ", AsideName::Zone::utc, ""});
    return nlohmann::json::object();
}

void store(const std::filesystem::path& file, const nlohmann::json& object) {
    std::string text;
    try {
        text = object.dump(2) + "\n";
    } catch (const nlohmann::json::type_error& error) {
        // Text that is not UTF-8 cannot be written as JSON; the file keeps its old content.
        throw std::system_error(std::make_error_code(std::errc::illegal_byte_sequence),
                                "write " + file.string() + ": " + error.what());
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) throw std::system_error(error, "create " + file.parent_path().string());
    writeAtomically(file, text);
}

}  // namespace

Defaults::Defaults(std::filesystem::path folder) : folder_(std::move(folder)) {}

// The domain becomes a file name, and names such as another application's identifier come from
// outside: only a plain file name is accepted, so no domain can reach outside the folder.
std::filesystem::path Defaults::fileOf(std::string_view domain) const {
    if (domain.empty() || domain == "." || domain == ".." || domain.find('/') != std::string_view::npos ||
        domain.find('\0') != std::string_view::npos)
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                "defaults domain \"" + std::string(domain) + "\" is not a plain name");
    return folder_ / (std::string(domain) + ".json");
}

std::optional<nlohmann::json> Defaults::value(std::string_view domain, const std::string& key) const {
    const auto file = fileOf(domain);
    const std::lock_guard lock(storeLock());
    auto object = load(file);
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    return std::move(*it);
}

std::optional<bool> Defaults::boolean(std::string_view domain, const std::string& key) const {
    const auto found = value(domain, key);
    if (!found || !found->is_boolean()) return std::nullopt;
    return found->get<bool>();
}

std::optional<std::string> Defaults::string(std::string_view domain, const std::string& key) const {
    const auto found = value(domain, key);
    if (!found || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::optional<std::int64_t> Defaults::integer(std::string_view domain, const std::string& key) const {
    const auto found = value(domain, key);
    return found ? JsonInteger::value(*found) : std::nullopt;
}

std::optional<std::vector<std::string>> Defaults::strings(std::string_view domain,
                                                          const std::string& key) const {
    const auto found = value(domain, key);
    if (!found || !found->is_array()) return std::nullopt;
    std::vector<std::string> result;
    for (const auto& item : *found) {
        if (!item.is_string()) return std::nullopt;
        result.push_back(item.get<std::string>());
    }
    return result;
}

void Defaults::set(std::string_view domain, const std::string& key, nlohmann::json value) {
    const auto file = fileOf(domain);
    const std::lock_guard lock(storeLock());
    auto object = load(file);
    object[key] = std::move(value);
    store(file, object);
}

void Defaults::remove(std::string_view domain, const std::string& key) {
    const auto file = fileOf(domain);
    const std::lock_guard lock(storeLock());
    auto object = load(file);
    if (object.erase(key) == 0) return;
    store(file, object);
}

nlohmann::json Defaults::domain(std::string_view domain) const {
    const auto file = fileOf(domain);
    const std::lock_guard lock(storeLock());
    return load(file);
}

void Defaults::setDomain(std::string_view domain, const nlohmann::json& object) {
    if (!object.is_object())
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                "defaults domain \"" + std::string(domain) + "\" must be an object");
    const auto file = fileOf(domain);
    const std::lock_guard lock(storeLock());
    store(file, object);
}

void Defaults::removeDomain(std::string_view domain) {
    const auto file = fileOf(domain);
    const std::lock_guard lock(storeLock());
    // Loading first moves an undecodable file aside instead of deleting its bytes.
    load(file);
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) fail(errno, "remove " + file.string());
}

}  // namespace platform
