#pragma once
#include <optional>
#include <string>

#include "PorvalisCore/Installed/InstalledCopy.h"

namespace porvalis {

// What the banner of an app that is on this computer twice says.
struct OtherCopyTexts {
    std::string title;
    std::string detail;  // the refusal line once moving the stray copy to the Trash failed

    // `catalogName` is the name of the app's catalog row (none: the stray copy's file stem);
    // `keptPlace` the folder name of the copy the hub manages, empty when there is none.
    static OtherCopyTexts make(const std::optional<std::string>& catalogName, const InstalledCopy& stray,
                               const std::string& keptPlace, bool refused);

    friend bool operator==(const OtherCopyTexts&, const OtherCopyTexts&) = default;
};

}  // namespace porvalis
