/*
 * Builds the menu groups from the model's present state on each call and caches nothing. Titles
 * and enabled flags are fixed when groups() runs, whereas the actions look at the model again when
 * they run. The one-app commands share currentApp, and slotIsUpdate decides whether Install or
 * Update fills their common place. Most actions capture this object, so it must outlive the items
 * it hands out.
 */
#include "Porvalis/App/MenuCommands.h"

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/Core/AppContext.h"
#include "KestrinUI/Core/QtText.h"
#include "KestrinUI/System/Links.h"
#include "PorvalisCore/Grid/GridLogic.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

namespace copy = kestrin::Copy::Porvalis;

using kestrin::ui::qtText;

// A default Item has an empty id, which marks it as a separator, and an empty `run`, which must
// not be called.
MenuCommands::Item separator() {
    return {};
}

}  // namespace

MenuCommands::MenuCommands(Parts parts) : parts_(std::move(parts)) {}

std::optional<std::string> MenuCommands::currentApp() const {
    // The local reference hides the member function of the same name, hence the `this->`.
    auto& model = this->model();
    if (model.detail()) return model.detail();
    return model.focusedCard();
}

// Without a current app, or without a view for its card, the answer is false and the shared place
// falls back to Install.
bool MenuCommands::slotIsUpdate() const {
    const auto view = currentApp() ? model().cardView(*currentApp()) : std::nullopt;
    return view && std::holds_alternative<CardView::Control::Update>(view->control.value);
}

std::optional<QUrl> MenuCommands::siteURL() const {
    return kestrin::ui::Links::site(model().context().config());
}

std::optional<QUrl> MenuCommands::supportURL() const {
    return kestrin::ui::Links::supportMail(model().context().config());
}

// Also clears the detail, so afterwards currentApp goes by the focused card.
void MenuCommands::filter(GridLogic::Filter filter) const {
    auto& model = this->model();
    model.setDetail(std::nullopt);
    model.setFilter(filter);
}

std::vector<MenuCommands::Group> MenuCommands::groups() const {
    const auto& state = this->model();
    using Action = PorvalisModel::MenuAction;
    const auto current = currentApp();
    // Each one-app command acts on the app current when it runs, and does nothing without one.
    const auto onCurrent = [this](std::function<void(PorvalisModel&, const std::string&)> run) {
        return [this, run = std::move(run)] {
            if (const auto id = currentApp()) run(model(), *id);
        };
    };
    // An empty card list gives false, which disables Install All.
    const bool canInstallAny = std::any_of(state.cards().begin(), state.cards().end(),
                                           [](const CardInput& card) { return card.canInstall(); });

    // Both variants use Ctrl+I, so only one of them may be in the menu at a time. Update is
    // enabled outright because slotIsUpdate has just found it on the current app's card, while
    // Install still asks the model. The differing ids are what lets MenuCommandsHandle notice the
    // switch.
    Item slot = slotIsUpdate()
                    ? Item{"update", qtText(copy::buttonUpdate()), QKeySequence(Qt::CTRL | Qt::Key_I), true,
                           onCurrent([](PorvalisModel& m, const std::string& id) { m.update(id); })}
                    : Item{"install", qtText(copy::buttonInstall()), QKeySequence(Qt::CTRL | Qt::Key_I),
                           state.allows(Action::install, current),
                           onCurrent([](PorvalisModel& m, const std::string& id) { m.install({id}); })};

    // These two only decide the enabled flags; the actions fetch the address again when they run.
    const auto site = siteURL();
    const auto support = supportURL();
    // Each entry lists Item's fields in their declared order: id, title, shortcut, enabled, run. A
    // `{}` in third place means no shortcut.
    return {
        {"appSettings",
         {{"settings", qtText(kestrin::Copy::Menus::settings()), QKeySequence(Qt::CTRL | Qt::Key_Comma), true,
           parts_.showSettings}}},
        {"afterAbout",
         {{"checkForUpdates",
           qtText(kestrin::Copy::Settings::checkForUpdates() + "…"),
           {},
           parts_.selfUpdates(),
           [this] { model().system().checkPorvalisUpdates(); }}}},
        {"file",
         {{"installAll", qtText(copy::menuInstallAll()), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I),
           canInstallAny, [this] { model().installAll(); }},
          {"updateAll", qtText(copy::menuUpdateAll()), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U),
           GridLogic::updateCount(state.cards()) > 0, [this] { model().updateAll(); }},
          {"checkAppUpdates", qtText(copy::menuCheckAppUpdates()), QKeySequence(Qt::CTRL | Qt::Key_R), true,
           [this] { model().checkEverythingNow(); }},
          separator(),
          {"open", qtText(copy::buttonOpen()), QKeySequence(Qt::CTRL | Qt::Key_O),
           state.allows(Action::open, current),
           onCurrent([](PorvalisModel& m, const std::string& id) { m.open(id); })},
          std::move(slot),
          {"showInFinder", qtText(copy::buttonShowInFinder()), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
           state.allows(Action::showInFinder, current),
           onCurrent([](PorvalisModel& m, const std::string& id) {
               // The model may have no handled copy for the app, in which case nothing is
               // revealed. The local `copy` hides the namespace alias used for the titles.
               if (const auto copy = m.handledCopy(id)) m.system().mac.revealPath(*copy);
           })},
          // Ctrl+Backspace: the platform's Command-Delete.
          {"remove", qtText(copy::buttonRemove()), QKeySequence(Qt::CTRL | Qt::Key_Backspace),
           state.allows(Action::remove, current),
           onCurrent([](PorvalisModel& m, const std::string& id) { m.requestRemove(id); })}}},
        {"view",
         {{"filter.all", qtText(copy::filterAll()), QKeySequence(Qt::CTRL | Qt::Key_1), true,
           [this] { filter(GridLogic::Filter::all); }},
          {"filter.installed", qtText(copy::filterInstalled()), QKeySequence(Qt::CTRL | Qt::Key_2), true,
           [this] { filter(GridLogic::Filter::installed); }},
          {"filter.updates", qtText(copy::filterUpdates(0)), QKeySequence(Qt::CTRL | Qt::Key_3), true,
           [this] { filter(GridLogic::Filter::updates); }},
          {"back", qtText(copy::menuBack()), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft),
           state.detail().has_value(), [this] { model().setDetail(std::nullopt); }}}},
        {"help",
         {{"website",
           qtText(copy::menuWebsite()),
           {},
           site.has_value(),
           [this] {
               // Looked up again because the item may be run some time after it was built; without
               // an address nothing opens.
               if (const auto url = siteURL()) model().system().mac.open(*url);
           }},
          {"support",
           qtText(copy::menuSupport()),
           {},
           support.has_value(),
           [this] {
               if (const auto url = supportURL()) model().system().mac.open(*url);
           }}}},
    };
}

}  // namespace porvalis
