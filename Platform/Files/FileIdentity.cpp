/*
 * Asks statx about an open descriptor itself, by way of an empty path, and packs the answer into
 * numbers that compare directly.
 */
#include "Platform/Files/FileIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

std::optional<FileIdentity> FileIdentity::of(int descriptor) {
    struct statx facts {};
    if (::statx(descriptor, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &facts) != 0) return std::nullopt;
    return told(facts);
}

FileIdentity FileIdentity::told(const struct statx& facts) {
    FileIdentity identity;
    // Each half keeps its own 32 bits: major 8, minor 1 gives 0x800000001.
    identity.device = (std::uint64_t{facts.stx_dev_major} << 32) | facts.stx_dev_minor;
    identity.inode = facts.stx_ino;
    if (facts.stx_mask & STATX_BTIME)
        identity.born = std::int64_t{facts.stx_btime.tv_sec} * 1'000'000'000 + facts.stx_btime.tv_nsec;
    return identity;
}

}  // namespace platform
