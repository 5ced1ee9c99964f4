#pragma once
#include <string>
#include <string_view>
#include <variant>

#include "PorvalisCore/Installer/InstallFailure.h"
#include "PorvalisCore/Removal/Remover.h"

namespace porvalis {

struct CardInput;

// What a card reports after an action went wrong.
struct Failure {
    struct Install {
        InstallFailure failure;
        friend bool operator==(const Install&, const Install&) = default;
    };
    struct Remove {
        Remover::Failure failure;
        friend bool operator==(const Remove&, const Remove&) = default;
    };
    // An update of the installed app did not finish.
    struct Update {
        friend bool operator==(const Update&, const Update&) = default;
    };
    // The app is already updating itself, outside the hub.
    struct UpdatingElsewhere {
        friend bool operator==(const UpdatingElsewhere&, const UpdatingElsewhere&) = default;
    };

    std::variant<Install, Remove, Update, UpdatingElsewhere> value;

    static Failure install(InstallFailure failure) { return {Install{std::move(failure)}}; }
    static Failure remove(Remover::Failure failure) { return {Remove{failure}}; }
    static Failure update() { return {Update{}}; }
    static Failure updatingElsewhere() { return {UpdatingElsewhere{}}; }

    // The install failure, when this is one.
    const InstallFailure* installFailure() const;

    struct Texts {
        std::string title;
        std::string detail;
        bool retry = false;
        friend bool operator==(const Texts&, const Texts&) = default;
    };
    // What a card and the bottom bar say of this failure. Only the card's row name, the row's
    // minimum major and `os` are read.
    Texts texts(const CardInput& card, std::string_view supportEmail) const;

    friend bool operator==(const Failure&, const Failure&) = default;
};

}  // namespace porvalis
