#include "PorvalisCore/Installed/CopyIdentity.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace porvalis {

nlohmann::json CopyIdentity::stored() const {
    return nlohmann::json::array({folder.device, folder.inode, folder.born});
}

std::optional<CopyIdentity> CopyIdentity::read(const nlohmann::json& json) {
    // The reader keeps an integer too long for 64 bits as a float: only integers count, checked
    // before any is taken out.
    if (!json.is_array() || json.size() != 3) return std::nullopt;
    const auto& device = json[0];
    const auto& inode = json[1];
    const auto& born = json[2];
    if (!device.is_number_unsigned() || !inode.is_number_unsigned() || !born.is_number_integer())
        return std::nullopt;
    if (born.is_number_unsigned() &&
        born.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    return CopyIdentity{{device.get<std::uint64_t>(), inode.get<std::uint64_t>(), born.get<std::int64_t>()}};
}

}  // namespace porvalis
