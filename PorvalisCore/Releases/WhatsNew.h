#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/calendar.h>

#include "PorvalisCore/Cards/UpdateStatus.h"
#include "PorvalisCore/Catalog/PorvalisCatalog.h"

namespace porvalis {

// An app's "What's New" block as plain data: the release that matters most to the user (the
// update waiting for them, else the version they have, else the current one), a line naming the
// installed version when an older one is installed, and the version history.
struct WhatsNew {
    enum class Chip { readyToInstall, installed };
    enum class Placement { aboveWhatItDoes, belowScreenshots };

    struct Entry {
        std::string version;
        std::optional<Chip> chip;
        std::string age;  // empty when the release date cannot be read
        std::vector<std::string> notes;
        bool showsUpdate = false;
        std::string spoken;  // the entry's accessibility label

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    Entry card;
    std::optional<std::string> foot;
    std::vector<Entry> history;  // one entry per release of the row, newest first
    bool olderOnWebsite = false;
    Placement placement = Placement::belowScreenshots;

    // The block of an app: its catalog row, whether a copy is installed and that copy's version
    // when it has one, and its update. Only an available update is pending; one that downloads or
    // installs leaves the block as it was. None when there is nothing to show.
    static std::optional<WhatsNew> make(const PorvalisCatalog::Row& row, bool installed,
                                        const std::optional<std::string>& installedVersion,
                                        const std::optional<UpdateStatus>& update,
                                        std::chrono::system_clock::time_point now,
                                        const icu::Calendar& calendar);

    // The "Version History" toggle is offered only for more than one release.
    bool hasHistory() const { return history.size() > 1; }

    static std::string label(Chip chip);

    // The notes of the hub's release with exactly `version`.
    static std::optional<std::vector<std::string>> hubNotes(const std::optional<PorvalisCatalog::Hub>& hub,
                                                            std::string_view version);
    // The first sentence of that release's first note: up to a full stop or question mark that is
    // followed by white space or the end.
    static std::optional<std::string> hubHeadline(const std::optional<PorvalisCatalog::Hub>& hub,
                                                  std::string_view version);

    // Dotted versions compared number by number, a missing or non-numeric part counting as 0.
    static bool isHigher(std::string_view version, std::string_view than);

    friend bool operator==(const WhatsNew&, const WhatsNew&) = default;
};

}  // namespace porvalis
