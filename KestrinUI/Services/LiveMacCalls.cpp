// The live system calls: the desktop through Qt Gui, Qt Widgets' file dialogs (so the panels need a
// QApplication) and D-Bus.
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QThread>

#include "KestrinKit/Config/OwnerConfig.h"
#include "KestrinUI/Core/QtScheduler.h"
#include "KestrinUI/Services/LiveMacCalls.h"
#include "KestrinUI/Services/OpenNotices.h"
#include "KestrinUI/System/DesktopPrograms.h"
#include "KestrinUI/System/MacCalls.h"
#include "KestrinUI/System/TestHostGuard.h"
#include "KestrinUI/System/UrlOpener.h"

namespace kestrin::ui {
namespace {

// Runs the dialog modally in an event loop of its own, so other events are handled before this
// returns; cancelling gives an empty list. `folders` wins over `multiple`: with both set, the mode
// is Directory.
QList<QUrl> runOpenPanel(const OpenAsk& ask) {
    QFileDialog dialog;
    dialog.setFileMode(ask.folders    ? QFileDialog::Directory
                       : ask.multiple ? QFileDialog::ExistingFiles
                                      : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ShowDirsOnly, ask.folders);
    // A read-only dialog offers no way to make a folder.
    dialog.setOption(QFileDialog::ReadOnly, !ask.canCreateFolders);
    // What the ask leaves out is not set at all, so the dialog keeps its own default for it.
    if (!ask.types.isEmpty()) dialog.setMimeTypeFilters(ask.types);
    if (ask.start) dialog.setDirectoryUrl(*ask.start);
    if (ask.message) dialog.setWindowTitle(*ask.message);
    if (ask.prompt) dialog.setLabelText(QFileDialog::Accept, *ask.prompt);
    dialog.activateWindow();
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedUrls();
}

std::optional<QUrl> runSavePanel(const SaveAsk& ask) {
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!ask.types.isEmpty()) dialog.setMimeTypeFilters(ask.types);
    if (ask.start) dialog.setDirectoryUrl(*ask.start);
    dialog.selectFile(ask.name);
    dialog.activateWindow();
    // The list is checked as well as the answer, because front() on an empty list is undefined.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedUrls().isEmpty()) return std::nullopt;
    return dialog.selectedUrls().front();
}

// Gathers what the opener works with: the support address if one is configured, the desktop's name
// from the environment (empty when unset), a call that reports an outcome later, and one that
// answers from the start of a program.
UrlOpener liveOpener() {
    const auto address = kestrin::OwnerConfig().supportEmail();
    return {address ? std::optional(QString::fromStdString(*address)) : std::nullopt,
            qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
            // xdg-open's exit status is the outcome: Qt's openUrl answers only that it started.
            [](const QUrl& url, std::function<void(bool)> done) {
                // The address goes as one argument in encoded form, so a space in it travels as
                // %20.
                DesktopPrograms::run("xdg-open", {url.toString(QUrl::FullyEncoded)}, std::move(done));
            },
            [](const QString& program, const QStringList& arguments) {
                return DesktopPrograms::start(program, arguments);
            }};
}

}  // namespace

namespace LiveMacCalls {

// The first call settles the record for the process: the test-host flag is read then, and a first
// call before the Gui application exists leaves the record without a clipboard for good.
const MacCalls& shared() {
    static const MacCalls calls = make(kestrin::TestHost::isActive());
    return calls;
}

// Fills the record with closures that hold the flag by value, so they outlive this call. Those
// that reach the desktop run guardTestHost first, except setLogin, which hands the flag on to
// LoginItem::set.
MacCalls make(bool testHost, std::function<MacCalls::Done(const QString& target)> tell) {
    MacCalls calls;
    calls.isLive = true;
    calls.testHost = testHost;
    // Set before `open` and `reveal`, which copy it when they are made; replacing it in the
    // finished record does not change those two. The lambda is needed because
    // OpenNotices::tellWindow takes a second, defaulted argument.
    calls.tellWindow =
        tell ? std::move(tell) : [](const QString& target) { return OpenNotices::tellWindow(target); };
    calls.loginState = [testHost](std::function<void(LoginItem::State)> answer) {
        guardTestHost(testHost, "open at login, read");
        LoginItem::state(Scheduler::executor(QtScheduler::shared()), std::move(answer));
    };
    calls.setLogin = [testHost](bool on, LoginItem::Done done) {
        LoginItem::set(on, Scheduler::executor(QtScheduler::shared()), std::move(done), testHost);
    };
    calls.openLoginItems = [testHost] {
        guardTestHost(testHost, "Login Items");
        LoginItem::openSettings();
    };
    calls.quit = [testHost] {
        guardTestHost(testHost, "Quit");
        QCoreApplication::quit();
    };
    calls.open = [testHost, tell = calls.tellWindow](const QUrl& url) {
        guardTestHost(testHost, "open " + url.toString());
        // Built at the first open and shared by all records made here, so the support address and
        // the desktop's name are read once per process.
        static const UrlOpener opener = liveOpener();
        // tell() runs here, before the opener can answer, so by default the window that has the
        // focus at the asking is the one remembered.
        opener.open(url, tell(MacCalls::shownAs(url)));
    };
    calls.reveal = [testHost, tell = calls.tellWindow](const QList<QUrl>& files) {
        guardTestHost(testHost, "Show in Finder");
        // Nothing to show counts as taken: there is nothing to tell.
        DesktopPrograms::reveal(files,
                                files.isEmpty() ? MacCalls::Done{} : tell(MacCalls::shownAs(files.front())));
    };
    calls.openPanel = [testHost](const OpenAsk& ask) {
        guardTestHost(testHost, "the open panel");
        return runOpenPanel(ask);
    };
    calls.savePanel = [testHost](const SaveAsk& ask) {
        guardTestHost(testHost, "the save panel");
        return runSavePanel(ask);
    };
    // The clipboard belongs to the Gui application; without one there is none to hand out.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        calls.board = QGuiApplication::clipboard();
    return calls;
}

}  // namespace LiveMacCalls

}  // namespace kestrin::ui
