#include "Platform/Defaults/Defaults.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>
#include <variant>

#include "Platform/Files/AtomicWrite.h"
#include "Platform/Files/MoveAside.h"
#include "Platform/Files/ReadFile.h"
#include "Platform/Files/XdgFolders.h"
#include "Platform/Log/Logger.h"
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

// Settings are a few flat values: a file above this size or nesting deeper than this is not one
// we wrote, and reading or rewriting it would hold the caller (often the interface thread) for
// minutes or exhaust the stack.
constexpr std::size_t maxFileBytes = 4 << 20;
constexpr int maxNesting = 64;

struct TooDeep {};

// The JSON value of `text`, or why it is none.
std::variant<nlohmann::json, std::string> decode(std::string_view text) {
    try {
        // The parser does not recurse; stopping it at maxNesting bounds what does recurse over the
        // value later (copying it, writing it out).
        auto decoded =
            nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
                const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                                   event == nlohmann::json::parse_event_t::array_start;
                if (opens && depth >= maxNesting) throw TooDeep{};
                return true;
            });
        return decoded;
    } catch (const TooDeep&) {
        return "nested deeper than " + std::to_string(maxNesting) + " levels";
    } catch (const nlohmann::json::exception& error) {
        return std::string(error.what());
    }
}

// Where each entry of a top-level object starts and ends, found by tracking strings and brackets
// only, so that an entry whose value cannot be decoded does not hide the entries after it. Empty
// when the text is not shaped like an object.
std::vector<std::string_view> entriesOf(std::string_view text) {
    std::vector<std::string_view> entries;
    const auto open = text.find_first_not_of(" \t\r\n");
    if (open == std::string_view::npos || text[open] != '{') return {};
    std::size_t start = open + 1;
    int depth = 0;
    bool inString = false;
    for (std::size_t at = start; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        } else if (depth == 0 && (c == ',' || c == '}')) {
            entries.push_back(text.substr(start, at - start));
            if (c == '}') return entries;
            start = at + 1;
        }
    }
    entries.push_back(text.substr(start));
    return entries;
}

// The entries of an undecodable file that decode on their own.
nlohmann::json decodableEntries(std::string_view text) {
    auto kept = nlohmann::json::object();
    for (const auto entry : entriesOf(text)) {
        auto decoded = decode("{" + std::string(entry) + "}");
        if (auto* object = std::get_if<nlohmann::json>(&decoded); object && object->is_object())
            for (auto& [key, value] : object->items()) kept[key] = std::move(value);
    }
    return kept;
}

struct FileIdentity {
    dev_t device;
    ino_t inode;
    off_t size;
    std::int64_t modified;  // nanoseconds

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// None when the file does not exist.
std::optional<FileIdentity> identityOf(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        if (errno == ENOENT) return std::nullopt;
        fail(errno, "read " + file.string());
    }
    return FileIdentity{status.st_dev, status.st_ino, status.st_size,
                        std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec};
}

// The decoded domains, each with the identity of the file it was read from: a file is read again
// only when another writer replaced or changed it. Use with the lock held.
std::map<std::filesystem::path, std::pair<FileIdentity, nlohmann::json>>& decodedFiles() {
    static std::map<std::filesystem::path, std::pair<FileIdentity, nlohmann::json>> files;
    return files;
}

void store(const std::filesystem::path& file, const nlohmann::json& object);

// Moves an undecodable file aside, saying so in the log, and keeps the entries that still decode:
// they are written back, so every later read agrees with this one.
nlohmann::json setAside(const std::filesystem::path& file, std::string_view domain, const std::string& reason,
                        const std::optional<std::string>& bytes) {
    const Logger log(std::string(domain), "defaults");
    const auto aside =
        moveAside(file, {file.filename().string() + ".corrupt-", "%Y%m%dT%H%M%SZ", AsideName::Zone::utc, ""});
    auto kept = bytes ? decodableEntries(*bytes) : nlohmann::json::object();
    log.error("Settings file {} could not be read ({}); moved to {}, keeping {} of its settings",
              file.string(), reason, aside.string(), kept.size());
    if (!kept.empty()) {
        try {
            store(file, kept);
        } catch (const std::system_error& error) {
            log.error("Settings kept from {} could not be written: {}", aside.string(), error.what());
        }
    }
    return kept;
}

// The domain's object; an undecodable file is moved aside (see setAside). Call with the lock held.
nlohmann::json load(const std::filesystem::path& file, std::string_view domain) {
    auto& files = decodedFiles();
    const auto identity = identityOf(file);
    if (!identity) {
        files.erase(file);
        return nlohmann::json::object();
    }
    if (const auto it = files.find(file); it != files.end() && it->second.first == *identity)
        return it->second.second;
    files.erase(file);
    std::string bytes;
    try {
        bytes = readFile(file, maxFileBytes);
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::no_such_file_or_directory) return nlohmann::json::object();
        if (error.code() != std::errc::file_too_large) throw;
        return setAside(file, domain, "larger than " + std::to_string(maxFileBytes) + " bytes", std::nullopt);
    }
    auto decoded = decode(bytes);
    auto* object = std::get_if<nlohmann::json>(&decoded);
    if (!object) return setAside(file, domain, std::get<std::string>(decoded), bytes);
    if (!object->is_object()) return setAside(file, domain, "not an object", std::nullopt);
    files.insert_or_assign(file, std::pair{*identity, *object});
    return std::move(*object);
}

void store(const std::filesystem::path& file, const nlohmann::json& object) {
    std::string text;
    try {
        text = object.dump() + "\n";
    } catch (const nlohmann::json::type_error& error) {
        // Text that is not UTF-8 cannot be written as JSON; the file keeps its old content.
        throw std::system_error(std::make_error_code(std::errc::illegal_byte_sequence),
                                "write " + file.string() + ": " + error.what());
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) throw std::system_error(error, "create " + file.parent_path().string());
    // Forgotten before the write: the file it replaces may be another writer's.
    decodedFiles().erase(file);
    writeAtomically(file, text);
}

}  // namespace

std::filesystem::path Defaults::standardFolder() {
    return xdgConfigHome() / folderName;
}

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
    auto object = load(file, domain);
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
    auto object = load(file, domain);
    object[key] = std::move(value);
    store(file, object);
}

void Defaults::remove(std::string_view domain, const std::string& key) {
    const auto file = fileOf(domain);
    const std::lock_guard lock(storeLock());
    auto object = load(file, domain);
    if (object.erase(key) == 0) return;
    store(file, object);
}

nlohmann::json Defaults::domain(std::string_view domain) const {
    const auto file = fileOf(domain);
    const std::lock_guard lock(storeLock());
    return load(file, domain);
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
    load(file, domain);
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) fail(errno, "remove " + file.string());
}

}  // namespace platform
