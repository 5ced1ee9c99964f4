#include "PorvalisCore/Installed/CopyIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "Platform/Bundle/AppBundle.h"
#include "Platform/Bundle/Bundle.h"

namespace porvalis {
namespace {

std::optional<CopyIdentity::File> fileAt(const std::filesystem::path& path) {
    struct statx facts {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_INO | STATX_BTIME, &facts) != 0) return std::nullopt;
    CopyIdentity::File file;
    file.device = (std::uint64_t{facts.stx_dev_major} << 32) | facts.stx_dev_minor;
    file.inode = facts.stx_ino;
    if (facts.stx_mask & STATX_BTIME)
        file.born = std::int64_t{facts.stx_btime.tv_sec} * 1'000'000'000 + facts.stx_btime.tv_nsec;
    return file;
}

nlohmann::json fileJson(const CopyIdentity::File& file) {
    return nlohmann::json::array({file.device, file.inode, file.born});
}

CopyIdentity::File fileFrom(const nlohmann::json& json) {
    if (!json.is_array() || json.size() != 3)
        throw nlohmann::json::type_error::create(302, "a file's identity is three numbers", &json);
    return {json.at(0).get<std::uint64_t>(), json.at(1).get<std::uint64_t>(), json.at(2).get<std::int64_t>()};
}

}  // namespace

std::optional<CopyIdentity> CopyIdentity::of(const std::filesystem::path& bundle) {
    const auto folder = fileAt(bundle);
    if (!folder) return std::nullopt;
    CopyIdentity identity{*folder, {}};
    // The program the bundle names, refused when its name would lead out of Contents/MacOS.
    const auto opened = platform::Bundle::open(bundle);
    if (const auto program = opened ? platform::AppBundle::executable(*opened) : std::nullopt) {
        if (const auto file = fileAt(*program)) identity.program = *file;
    }
    return identity;
}

void to_json(nlohmann::json& json, const CopyIdentity& identity) {
    json = {{"bundle", fileJson(identity.bundle)}, {"program", fileJson(identity.program)}};
}

void from_json(const nlohmann::json& json, CopyIdentity& identity) {
    identity = {fileFrom(json.at("bundle")), fileFrom(json.at("program"))};
}

}  // namespace porvalis
