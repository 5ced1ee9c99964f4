#pragma once
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "PorvalisCore/Cards/CardInput.h"
#include "PorvalisCore/Installed/InstalledCopy.h"

namespace porvalis {

// What the status menu shows of the model's cards: whether "Update All" shows (then it, else
// "Open Porvalis", is the prominent button) and one row per installed app. Its line is the
// model's status line.
struct StatusMenuState {
    struct Row {
        std::string id;
        std::string name;
        std::string accent;
        std::optional<InstalledCopy> installed;  // as the scan found it
        std::string label;                       // the trailing "Update ready" or "Updating", "" for none
        friend bool operator==(const Row&, const Row&) = default;
    };

    bool showsUpdateAll = false;
    std::vector<Row> rows;

    bool openProminent() const { return !showsUpdateAll; }

    // "Update All" shows while updates are ready and nothing is busy. The rows are the installed
    // cards in card order, the hub's own never among them.
    static StatusMenuState make(std::span<const CardInput> cards, bool isBusy);

    // The row highlighted after the pointer left `row`: leaving clears only the row's own
    // highlight, so moving straight into the next row keeps that one highlighted whichever of the
    // enter and leave comes first. "" for none.
    static std::string hoverAfterLeaving(const std::string& hovered, const std::string& row);

    friend bool operator==(const StatusMenuState&, const StatusMenuState&) = default;
};

}  // namespace porvalis
