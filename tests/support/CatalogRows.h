#pragma once
#include <cstdint>
#include <string>

#include "Platform/Url/Url.h"
#include "PorvalisCore/Catalog/PorvalisCatalog.h"

namespace support {

// A catalog row with only what every row needs: the id, the name, a page on the maker's site
// named after `page`, a version and build, and a minimum system every test machine meets. Tests
// set the rest field by field.
inline porvalis::PorvalisCatalog::Row catalogRow(const std::string& id, const std::string& name,
                                                 const std::string& page, const std::string& version = "1.0",
                                                 std::int64_t build = 1) {
    return {.id = id,
            .name = name,
            .line = "",
            .accent = "",
            .url = *platform::Url::parse("https://quellmark.example/" + page),
            .menuBar = false,
            .version = version,
            .build = build,
            .minimumOS = "26.0",
            .download = std::nullopt,
            .points = {},
            .screenshots = {},
            .icon = std::nullopt,
            .feed = std::nullopt,
            .releases = {},
            .olderReleases = false,
            .shotsBuild = std::nullopt};
}

}  // namespace support
