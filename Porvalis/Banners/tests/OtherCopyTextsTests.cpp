/*
 * Checks the title and detail that OtherCopyTexts::make gives for a second copy of an app. One
 * stray copy serves all the cases, and each row varies the catalog name, the kept place and the
 * refusal, then compares the whole result, so a change in wording on either line fails here.
 */
#include <gtest/gtest.h>

#include "Porvalis/Banners/OtherCopyTexts.h"

namespace porvalis {
namespace {

// Fills in only what the expected texts draw on: the path, which supplies a folder and a file
// name, and the version, which is quoted as 1.4.
InstalledCopy stray(const std::filesystem::path& url) {
    InstalledCopy copy;
    copy.url = url;
    copy.version = "1.4";
    return copy;
}

TEST(OtherCopyTexts, NamesPlacesAndRefusal) {
    // The bundle name differs from the catalog name on purpose: "Tally" can only come from the
    // catalog, "Tally Pro" only from the file stem, and "Old Apps" from the parent folder.
    const auto old = stray("/home/u/Old Apps/Tally Pro.app");
    const struct {
        const char* name;
        std::optional<std::string> catalogName;
        std::string keptPlace;
        bool refused;
        OtherCopyTexts expect;
    } cases[] = {
        {"catalog name and kept place",
         "Tally",
         "Applications",
         false,
         {"Tally is on this computer twice",
          "The copy in Old Apps is version 1.4 and doesn't get updates. Porvalis keeps the copy in "
          "Applications "
          "up to date."}},
        {"no catalog row: the file stem",
         std::nullopt,
         "Applications",
         false,
         {"Tally Pro is on this computer twice",
          "The copy in Old Apps is version 1.4 and doesn't get updates. Porvalis keeps the copy in "
          "Applications "
          "up to date."}},
        {"no kept copy: an empty place",
         "Tally",
         "",
         false,
         {"Tally is on this computer twice",
          "The copy in Old Apps is version 1.4 and doesn't get updates. Porvalis keeps the copy in  up to "
          "date."}},
        {"refused: the refusal replaces the detail",
         "Tally",
         "Applications",
         true,
         {"Tally is on this computer twice",
          "Porvalis couldn't move it. Drag it to the Trash in your file manager."}},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so the trace is what tells which row
        // failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OtherCopyTexts::make(c.catalogName, old, c.keptPlace, c.refused), c.expect);
    }
}

}  // namespace
}  // namespace porvalis
