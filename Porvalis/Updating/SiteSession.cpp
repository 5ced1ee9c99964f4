/*
 * Builds the HTTPS session settings from an optional JSON file in the bundle, where an absent
 * file, broken JSON or an entry of the wrong type leaves the default in place.
 */
#include "Porvalis/Updating/SiteSession.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace porvalis::SiteSession {

platform::HttpSession::Settings settings(const platform::Bundle& bundle) {
    return read(bundle.path() / "Contents" / "Resources" / "SiteSession.json");
}

platform::HttpSession::Settings read(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return {};
    // With exceptions turned off, malformed text gives a discarded value, which is no object and
    // so falls to the defaults.
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) return {};
    platform::HttpSession::Settings settings;
    if (const auto ca = json.find("caFile"); ca != json.end() && ca->is_string()) {
        const std::filesystem::path path = ca->get<std::string>();
        // For a file in /a/b, "ca.pem" becomes /a/b/ca.pem.
        settings.caFile = path.is_absolute() ? path : file.parent_path() / path;
    }
    if (const auto entries = json.find("connectTo"); entries != json.end() && entries->is_array()) {
        for (const auto& entry : *entries)
            if (entry.is_string()) settings.connectTo.push_back(entry.get<std::string>());
    }
    return settings;
}

}  // namespace porvalis::SiteSession
