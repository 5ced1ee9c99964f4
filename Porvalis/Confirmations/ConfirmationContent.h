#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {

// What the confirmation dialog shows for one pending confirmation and what each button starts.
struct ConfirmationContent {
    enum class Role { none, destructive, cancel };

    // What a button starts once chosen; every button also ends the confirmation.
    struct Action {
        enum class Kind { none, remove, runUpdate, startUpdates };
        Kind kind = Kind::none;
        std::vector<std::string> ids;  // one id for remove and runUpdate, in order for startUpdates
        friend bool operator==(const Action&, const Action&) = default;
    };

    struct Button {
        std::string label;
        Role role = Role::none;
        Action action;
        friend bool operator==(const Button&, const Button&) = default;
    };

    std::string title;
    std::string message;
    std::vector<Button> buttons;  // in the order shown

    // `nameOf` gives the catalog name of an app's card, "" without a card; `namesOf` the names of
    // ids, each falling back to the id itself.
    using NameOf = std::function<std::string(const std::string& id)>;
    using NamesOf = std::function<std::vector<std::string>(const std::vector<std::string>& ids)>;
    static ConfirmationContent make(const PorvalisModel::Confirmation& confirmation, const NameOf& nameOf,
                                    const NamesOf& namesOf);

    friend bool operator==(const ConfirmationContent&, const ConfirmationContent&) = default;
};

}  // namespace porvalis
