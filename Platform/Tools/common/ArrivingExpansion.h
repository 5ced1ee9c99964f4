#pragma once
#include <filesystem>

#include "Platform/Crypto/WrittenDigests.h"
#include "Platform/Tools/common/ExpansionBudget.h"
#include "Platform/Tools/common/GrowingArchive.h"
#include "Platform/Tools/common/ZipReader.h"

namespace platform::tools {

// The expansion of an archive while its writer still writes it (ZipExpansion::expandGrowing), in the
// canonical `root`, the working folder, on `workers` threads beside this one; `file` takes the
// archive's size once it is whole. Throws as ZipExpansion::expandGrowing does, leaving what it wrote
// for its caller to remove.
WrittenDigests expandArriving(ArchiveFile& file, const GrowingArchive& growth,
                              const std::filesystem::path& root, ExpansionBudget& budget, int workers);

}  // namespace platform::tools
