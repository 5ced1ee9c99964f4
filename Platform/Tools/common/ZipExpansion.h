#pragma once
#include <filesystem>

#include "Platform/Crypto/WrittenDigests.h"
#include "Platform/Tools/common/ExpansionBudget.h"

namespace platform::tools {

// Expands a zip archive into a folder on several threads, every entry checked as the helper tools
// check them. The archive's listing is read and checked whole before anything is written; then
// the folders are made, then the regular files are written by workers that each read the archive
// on their own and take disjoint runs of its entries, then the links, last and on one thread, so
// that no file is ever written through a link of the archive. Modes and times of the folders are
// set once everything is in them, and the finished tree is checked as a whole (secureTree).
class ZipExpansion {
public:
    // The cores this process may run on, at least 1 and at most 8.
    static int defaultWorkers();

    explicit ZipExpansion(int workers = defaultWorkers());

    // Expands `archive` into `destination`, made when missing; file data is spent from `budget`,
    // across all workers. A name too long for a path below `destination` is refused before anything
    // is written. The first failure stops every worker. Throws std::runtime_error or
    // std::system_error naming it; then nothing the run wrote stays, and what `destination`
    // held before is left as it was. Answers the digests of the files it wrote (EntryWriter).
    WrittenDigests expand(const std::filesystem::path& archive, const std::filesystem::path& destination,
                          ExpansionBudget& budget) const;

private:
    int workers_;
};

}  // namespace platform::tools
