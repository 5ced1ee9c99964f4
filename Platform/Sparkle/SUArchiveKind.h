#pragma once

namespace platform {

// The two kinds of download an update may come in; installer packages are never accepted.
enum class SUArchiveKind { zip, diskImage };

}  // namespace platform
