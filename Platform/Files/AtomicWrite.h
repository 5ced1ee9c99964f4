#pragma once
#include <filesystem>
#include <string_view>

namespace platform {

// Replaces `file` with `bytes` so that a reader sees the old content or the new, never a mix:
// a temporary file in the same folder is written, flushed to disk and renamed over the target.
// Throws std::system_error; on failure the old content is left as it was.
void writeAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace platform
