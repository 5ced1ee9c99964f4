#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// User-defaults domains (an application's preferences, or another application's when it is named):
// one JSON object per domain in `folder`/<domain>.json, written atomically with sorted keys.
// A call reads the file again when it changed (another inode, size or modification time) since it
// was last read, so a value another process wrote is seen. A file that cannot be decoded, larger
// than 4 MiB or nesting deeper than 64 levels, is moved aside as "<domain>.json.corrupt-<UTC time>"
// (numbered when several fall in one second), with an error in the log naming it and the reason;
// the domain keeps those of its entries that decode on their own, and reads as empty without any.
// Safe to use from any thread; failures of the file system throw std::system_error, as does a
// domain name that is not a plain file name.
class Defaults {
public:
    // The folder the application keeps its defaults in, under the user's configuration folder
    // ($XDG_CONFIG_HOME): shared by the family's applications so one can set another's values.
    static constexpr std::string_view folderName = "porvalis-defaults";
    // That folder: $XDG_CONFIG_HOME/<folderName>.
    static std::filesystem::path standardFolder();

    explicit Defaults(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }

    std::optional<nlohmann::json> value(std::string_view domain, const std::string& key) const;
    // Typed views: none when the key is absent or its value is of another type.
    std::optional<bool> boolean(std::string_view domain, const std::string& key) const;
    std::optional<std::string> string(std::string_view domain, const std::string& key) const;
    std::optional<std::int64_t> integer(std::string_view domain, const std::string& key) const;
    std::optional<std::vector<std::string>> strings(std::string_view domain, const std::string& key) const;

    void set(std::string_view domain, const std::string& key, nlohmann::json value);
    void remove(std::string_view domain, const std::string& key);

    // The whole domain as a JSON object; empty when it has no file.
    nlohmann::json domain(std::string_view domain) const;
    // Replaces the whole domain with `object` in one atomic write. Throws std::system_error, also
    // when `object` is not a JSON object; the file then keeps its content.
    void setDomain(std::string_view domain, const nlohmann::json& object);
    void removeDomain(std::string_view domain);

private:
    std::filesystem::path fileOf(std::string_view domain) const;

    std::filesystem::path folder_;
};

}  // namespace platform
