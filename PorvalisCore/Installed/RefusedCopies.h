#pragma once
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "Platform/Log/Logger.h"
#include "Platform/Workspace/PlaceReader.h"
#include "PorvalisCore/Installed/CopyIdentity.h"

namespace porvalis {

// The copies the hub refuses for good (CopyIdentity): each one others could change once, whose
// folder belongs to the user or to root. Another account cannot make such a folder, so it cannot
// grow this memory; a copy it owns is refused at every look anyway. Kept in a small file of its
// own, apart from the settings, so that its size never costs them; an entry this version cannot
// read is kept as it is. Any thread but the window's: the first use reads the file, each change
// writes it whole, atomically. One mutex guards it. A file that exists and cannot be read (EACCES,
// EIO) is never written over: it is read again at the next look, and what was remembered meanwhile
// joins it then; until then the memory holds on in this run. Failures are logged.
class RefusedCopies {
public:
    // Why the hub refuses a copy judged.
    enum class Refusal {
        othersCanChange,    // others can change it now
        othersCouldChange,  // none can now, but others could before: it is remembered
    };
    // The entries an earlier version kept in the hub's settings, `refusedCopies`, each
    // {"bundle": [device, inode, born], "program": [...]}: read once, with the file, their bundle
    // folders kept, and dropped from the settings once the file holds them.
    struct Earlier {
        std::function<std::optional<nlohmann::json>()> read;
        std::function<void()> drop;
    };

    RefusedCopies(std::filesystem::path file, Earlier earlier, platform::Logger log);

    // What the hub makes of a bundle judged (platform::judgeBundle), for the scan and the check before
    // a start alike: none when it may count. One others can change now is refused, and remembered when
    // its folder was held and belongs to the user or to root; one remembered stays refused.
    std::optional<Refusal> judge(const platform::PlaceReader::Judgement& judgement);

    bool contains(const CopyIdentity& copy);
    // Writes the file only when the copy was not remembered.
    void remember(const CopyIdentity& copy);
    // For a folder the hub itself has just put in place: its identity is then that of no copy
    // refused (an inode freed and given again, where no birth time tells them apart).
    void forget(const CopyIdentity& copy);

private:
    // False while the file exists and cannot be read.
    bool loadLocked();
    // False when the file could not be written.
    bool saveLocked();

    const std::filesystem::path file_;
    const Earlier earlier_;
    const platform::Logger log_;
    std::mutex mutex_;
    bool loaded_ = false;
    std::set<CopyIdentity> copies_;
    std::vector<nlohmann::json> unread_;
};

}  // namespace porvalis
