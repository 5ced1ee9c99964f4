#include "Porvalis/App/MenuCommands.h"

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/AppContext/AppContext.h"
#include "KestrinUI/System/Links.h"
#include "PorvalisCore/Grid/GridLogic.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

namespace copy = kestrin::Copy::Porvalis;

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

MenuCommands::Item separator() {
    return {};
}

}  // namespace

MenuCommands::MenuCommands(Parts parts) : parts_(std::move(parts)) {}

std::optional<std::string> MenuCommands::currentApp() const {
    auto& model = this->model();
    if (model.detail()) return model.detail();
    return model.focusedCard();
}

bool MenuCommands::slotIsUpdate() const {
    const auto view = currentApp() ? model().cardView(*currentApp()) : std::nullopt;
    return view && std::holds_alternative<CardView::Control::Update>(view->control.value);
}

std::optional<QUrl> MenuCommands::siteURL() const {
    const auto value = model().context().config().string("KSSiteURL");
    if (!value) return std::nullopt;
    // The address comes from the configuration and goes to the browser: only a web page.
    const QUrl url(QString::fromStdString(*value), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) return std::nullopt;
    return url;
}

std::optional<QUrl> MenuCommands::supportURL() const {
    return kestrin::ui::Links::supportMail(model().context().config());
}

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
    const bool canInstallAny = std::any_of(state.cards().begin(), state.cards().end(),
                                           [](const CardInput& card) { return card.canInstall(); });

    Item slot = slotIsUpdate()
                    ? Item{"update", text(copy::buttonUpdate()), QKeySequence(Qt::CTRL | Qt::Key_I), true,
                           onCurrent([](PorvalisModel& m, const std::string& id) { m.update(id); })}
                    : Item{"install", text(copy::buttonInstall()), QKeySequence(Qt::CTRL | Qt::Key_I),
                           state.allows(Action::install, current),
                           onCurrent([](PorvalisModel& m, const std::string& id) { m.install({id}); })};

    const auto site = siteURL();
    const auto support = supportURL();
    return {
        {"appSettings",
         {{"settings", text(kestrin::Copy::Menus::settings()), QKeySequence(Qt::CTRL | Qt::Key_Comma), true,
           parts_.showSettings}}},
        {"afterAbout",
         {{"checkForUpdates",
           text(kestrin::Copy::Settings::checkForUpdates() + "…"),
           {},
           parts_.selfUpdates(),
           [this] { model().system().checkPorvalisUpdates(); }}}},
        {"file",
         {{"installAll", text(copy::menuInstallAll()), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I),
           canInstallAny, [this] { model().installAll(); }},
          {"updateAll", text(copy::menuUpdateAll()), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U),
           GridLogic::updateCount(state.cards()) > 0, [this] { model().updateAll(); }},
          {"checkAppUpdates", text(copy::menuCheckAppUpdates()), QKeySequence(Qt::CTRL | Qt::Key_R), true,
           [this] { model().checkEverythingNow(); }},
          separator(),
          {"open", text(copy::buttonOpen()), QKeySequence(Qt::CTRL | Qt::Key_O),
           state.allows(Action::open, current),
           onCurrent([](PorvalisModel& m, const std::string& id) { m.open(id); })},
          std::move(slot),
          {"showInFinder", text(copy::buttonShowInFinder()), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
           state.allows(Action::showInFinder, current),
           onCurrent([](PorvalisModel& m, const std::string& id) {
               if (const auto copy = m.installedCopy(id))
                   m.system().mac.reveal({QUrl::fromLocalFile(QString::fromStdString(copy->url.string()))});
           })},
          // Ctrl+Backspace: the platform's Command-Delete.
          {"remove", text(copy::buttonRemove()), QKeySequence(Qt::CTRL | Qt::Key_Backspace),
           state.allows(Action::remove, current),
           onCurrent([](PorvalisModel& m, const std::string& id) { m.requestRemove(id); })}}},
        {"view",
         {{"filter.all", text(copy::filterAll()), QKeySequence(Qt::CTRL | Qt::Key_1), true,
           [this] { filter(GridLogic::Filter::all); }},
          {"filter.installed", text(copy::filterInstalled()), QKeySequence(Qt::CTRL | Qt::Key_2), true,
           [this] { filter(GridLogic::Filter::installed); }},
          {"filter.updates", text(copy::filterUpdates(0)), QKeySequence(Qt::CTRL | Qt::Key_3), true,
           [this] { filter(GridLogic::Filter::updates); }},
          {"back", text(copy::menuBack()), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft),
           state.detail().has_value(), [this] { model().setDetail(std::nullopt); }},
          separator()}},
        {"help",
         {{"website",
           text(copy::menuWebsite()),
           {},
           site.has_value(),
           [this] {
               if (const auto url = siteURL()) model().system().mac.open(*url);
           }},
          {"support",
           text(copy::menuSupport()),
           {},
           support.has_value(),
           [this] {
               if (const auto url = supportURL()) model().system().mac.open(*url);
           }}}},
    };
}

}  // namespace porvalis
