#pragma once

// How the helper tools end, which their callers tell apart: a refused or unreadable input, a
// write the system refused for want of room, a write it refused otherwise, and an archive that
// cannot be expanded while it arrives. The values are the
// BSD sysexits codes the tools already follow for a usage error.
namespace platform::tools::ExitStatus {

inline constexpr int failed = 1;
inline constexpr int usage = 64;         // EX_USAGE
inline constexpr int cannotStream = 69;  // EX_UNAVAILABLE: an archive to be expanded only once it is whole
inline constexpr int writeFailed = 74;   // EX_IOERR: an I/O error, a file too large, a read-only volume
inline constexpr int noSpace = 75;       // EX_TEMPFAIL: the volume is full or the quota reached

}  // namespace platform::tools::ExitStatus
