#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace porvalis::GridLogic {

// The last finished action, which the bottom bar reports until the model clears it.
struct Recent {
    // A batch of installs ended; `failed` names the apps that did not finish, and `offline` says
    // the failures came from being offline.
    struct Finished {
        std::int64_t installed;
        std::vector<std::string> failed;
        bool offline;
        friend bool operator==(const Finished&, const Finished&) = default;
    };
    // A menu-bar app was installed and is to be opened.
    struct MenuBarInstalled {
        std::string id;
        std::string name;
        friend bool operator==(const MenuBarInstalled&, const MenuBarInstalled&) = default;
    };
    // A menu-bar app runs; its icon is in the menu bar.
    struct MenuBar {
        std::string id;
        std::string name;
        friend bool operator==(const MenuBar&, const MenuBar&) = default;
    };
    // The app is in the Trash.
    struct Removed {
        std::string name;
        friend bool operator==(const Removed&, const Removed&) = default;
    };
    // A stray second copy of the app is in the Trash.
    struct OtherCopyTrashed {
        std::string name;
        friend bool operator==(const OtherCopyTrashed&, const OtherCopyTrashed&) = default;
    };

    std::variant<Finished, MenuBarInstalled, MenuBar, Removed, OtherCopyTrashed> value;

    static Recent finished(std::int64_t installed, std::vector<std::string> failed, bool offline) {
        return {Finished{installed, std::move(failed), offline}};
    }
    static Recent menuBarInstalled(std::string id, std::string name) {
        return {MenuBarInstalled{std::move(id), std::move(name)}};
    }
    static Recent menuBar(std::string id, std::string name) {
        return {MenuBar{std::move(id), std::move(name)}};
    }
    static Recent removed(std::string name) { return {Removed{std::move(name)}}; }
    static Recent otherCopyTrashed(std::string name) { return {OtherCopyTrashed{std::move(name)}}; }

    friend bool operator==(const Recent&, const Recent&) = default;
};

}  // namespace porvalis::GridLogic
