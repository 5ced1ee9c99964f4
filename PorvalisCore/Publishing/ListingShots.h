#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

// The screenshots a listing publishes, as the catalog's screenshot objects.
namespace porvalis::Listing {

// The newest published build of an app with a complete screenshot listing, converted to the
// catalog's screenshot objects.
struct ShotListing {
    std::int64_t build = 0;
    std::vector<nlohmann::json> shots;

    friend bool operator==(const ShotListing&, const ShotListing&) = default;
};

std::optional<ShotListing> publishedShots(const std::filesystem::path& root, std::string_view folder);
// One entry of a listing-shots.json as a catalog screenshot object; none when a required field is
// missing, a file is not a plain file name, or a digest is not 64 hexadecimal digits.
std::optional<nlohmann::json> shotEntry(const nlohmann::json& entry, std::string_view prefix);

}  // namespace porvalis::Listing
