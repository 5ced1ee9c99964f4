#pragma once
#include <filesystem>
#include <stdexcept>

#include "Platform/Crypto/WrittenDigests.h"
#include "Platform/Tools/common/ExpansionBudget.h"
#include "Platform/Tools/common/GrowingArchive.h"

namespace platform::tools {

// Expands a zip archive into a folder on several threads, every entry checked as the helper tools
// check them. The archive's listing is read and checked whole before anything is written; then
// the folders are made, then the regular files are written by workers that each read the archive
// on their own and take disjoint runs of its entries, then the links, last and on one thread, so
// that no file is ever written through a link of the archive. Modes and times of the folders are
// set once everything is in them, and the finished tree is checked as a whole (secureTree).
class ZipExpansion {
public:
    // An archive that cannot be expanded before it is whole, which `expand` may still take.
    struct CannotStream : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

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

    // Expands `archive` while its writer still writes it: each entry as its bytes become final, read
    // from the entry's own header, its name checked as `expand` checks it; this thread lists the
    // entries and makes the folders, the workers write runs of files as they are listed. Every
    // item but a folder is written as a file: only the archive's listing, at its end, says which
    // are links, and gives the modes. Reads that listing, with every check of `expand`, on a thread
    // of its own as soon as `growth` says the archive is whole, while the last files are still
    // written, then holds it against what was written: the same entries in the
    // same order, each file's data at the same place with the same size, a link's target the bytes
    // written in its place; a difference fails the run. The listing thread spends what it reads from
    // a budget of `budget`'s limit of its own. Then modes and times come from the listing,
    // the links are made in their places, and the tree is checked as `expand` checks it, so that it
    // ends as `expand` would leave it. Throws CannotStream, having removed what it wrote, where the
    // entries' own headers cannot be trusted to find each entry's end (an entry stored as it is
    // whose size follows its data, bytes between entries), for a name that comes twice, or for an
    // item whose kind its header and the listing tell apart otherwise; else fails as `expand` does.
    WrittenDigests expandGrowing(const std::filesystem::path& archive,
                                 const std::filesystem::path& destination, ExpansionBudget& budget,
                                 const GrowingArchive& growth) const;

private:
    int workers_;
};

}  // namespace platform::tools
