#pragma once
#include <QKeySequence>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {

// The application's own menu commands over the model: what each one is called, its shortcut
// (Ctrl standing for Command), whether it is enabled now and what it does. Computed afresh at
// each call, so a menu built from it follows the model. Main thread.
class MenuCommands {
public:
    struct Item {
        QString id;  // stable: "settings", "installAll", "slot", "filter.all", …
        QString title;
        QKeySequence shortcut;
        bool enabled = true;
        std::function<void()> run;
    };
    // The items of one menu place; empty ids stand for separators.
    struct Group {
        QString place;  // "appSettings", "afterAbout", "file", "view", "help"
        std::vector<Item> items;
    };

    struct Parts {
        std::function<PorvalisModel&()> model;
        std::function<void()> showSettings;
        // The self-updater has its controller.
        std::function<bool()> selfUpdates;
    };

    explicit MenuCommands(Parts parts);

    // The app the one-app commands act on: the detail page's, else the focused card's.
    std::optional<std::string> currentApp() const;
    // The shared Install/Update place holds Update exactly when the current app's card shows it.
    bool slotIsUpdate() const;
    // The maker's site from "KSSiteURL", https only.
    std::optional<QUrl> siteURL() const;
    std::optional<QUrl> supportURL() const;

    std::vector<Group> groups() const;

private:
    PorvalisModel& model() const { return parts_.model(); }
    void filter(GridLogic::Filter filter) const;

    Parts parts_;
};

}  // namespace porvalis
