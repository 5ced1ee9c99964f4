#pragma once
#include <compare>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "Platform/Files/FileIdentity.h"

namespace porvalis {

// A copy the hub refuses for good: its bundle folder itself, as the scan's judgement or the check
// before a start held it (platform::PlaceReader::Judgement::folder). Nothing done inside the folder
// (a file renamed over the program, Info.plist naming another program or a missing one, files added
// or removed) makes it another copy, and another account that could write inside it cannot replace
// the folder without write on the folder above, which the judgement refuses. A copy made of it
// (`cp -a`, a move to another volume) is a new folder that cannot be tied to it.
struct CopyIdentity {
    platform::FileIdentity folder;

    // Stored as [device, inode, born].
    nlohmann::json stored() const;
    // What `stored` wrote; none for anything else, a number that is not an integer in its range
    // included: such an entry is one this version cannot read, never one cast to fit.
    static std::optional<CopyIdentity> read(const nlohmann::json& json);

    friend auto operator<=>(const CopyIdentity&, const CopyIdentity&) = default;
};

}  // namespace porvalis
