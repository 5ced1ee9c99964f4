#pragma once
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <functional>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Sparkle/SPUUserDriver.h"

class QDialog;
class QProgressDialog;
class QWindow;

namespace porvalis {

// The self-updater's windows, as Qt Widgets dialogs on the main thread: checking (Cancel), an
// update found (Install or Later), up to date, an error, the download's progress (Cancel) and
// ready to install (Install and Relaunch, Later), and installed but not reopened. Texts from the feed are
// shown as plain text. The framework keeps no skipped versions, so no dialog offers to skip one. Esc closes a
// question as the window's close does; closing the question whether to check automatically is no answer, so
// it comes again at the next launch. Each dialog is titled by what it asks, draws in the desktop's light or
// dark look, and stays over the main window, which it blocks while it shows. A copy in a folder the user
// cannot change is offered no Install: the update found says how to update it instead, before anything is
// downloaded.
class StandardUserDriver final : public platform::SPUUserDriver {
public:
    // The dialogs' object names, which tell them apart.
    static constexpr const char* checkingName = "checking";
    static constexpr const char* permissionName = "permission";
    static constexpr const char* foundName = "updateFound";
    static constexpr const char* upToDateName = "upToDate";
    static constexpr const char* errorName = "updateError";
    static constexpr const char* progressName = "progress";
    static constexpr const char* readyName = "readyToInstall";
    static constexpr const char* reopenName = "reopenByHand";

    // `app` gives the name and the running version the texts show.
    explicit StandardUserDriver(const platform::Bundle& app);
    ~StandardUserDriver() override;

    // Called with each dialog once it is shown, so tests can answer it by pressing its buttons.
    std::function<void(QDialog& dialog)> script;
    // The window the dialogs stay over and block; none while there is none. At first the visible
    // top-level window named "main", as the application names its main window.
    std::function<QWindow*()> owner;
    // Whether this user may replace the app's bundle. At first the framework's own test.
    std::function<bool(const std::filesystem::path& app)> canReplace;

    void showUpdatePermissionRequest(
        std::function<void(platform::SUUpdatePermissionResponse)> reply) override;
    void showUserInitiatedUpdateCheck(Cancellation cancellation) override;
    void showUpdateFound(const platform::SUAppcastItem& item, const platform::SPUUserUpdateState& state,
                         Reply reply) override;
    void showUpdateReleaseNotes(const std::string& downloadData) override;
    void showUpdateReleaseNotesFailedToDownload(const platform::SUError& error) override;
    void showUpdateNotFound(const platform::SUError& error, Acknowledgement acknowledgement) override;
    void showUpdaterError(const platform::SUError& error, Acknowledgement acknowledgement) override;
    void showDownloadInitiated(Cancellation cancellation) override;
    void showDownloadDidReceiveExpectedContentLength(std::uint64_t expectedContentLength) override;
    void showDownloadDidReceiveDataOfLength(std::uint64_t length) override;
    void showDownloadDidStartExtractingUpdate() override;
    void showExtractionReceivedProgress(double progress) override;
    void showReadyToInstallAndRelaunch(Reply reply) override;
    void showInstallingUpdate(bool applicationTerminated,
                              std::function<void()> retryTerminatingApplication) override;
    void showUpdateInstalledAndRelaunched(bool relaunched, Acknowledgement acknowledgement) override;
    void showUpdateInFocus() override;
    void dismissUpdateInstallation() override;

    // The update is installed but the new copy did not start (Relaunch): the user is asked to quit
    // and open it again.
    void showUpdateInstalledNotRelaunched();

private:
    // How a question ended: by its accepting or its rejecting button, or closed without an answer
    // (Esc, the window's close, the dialog going away).
    enum class Answer { accepted, rejected, closed };

    // A question with two answers, told to `answered` once.
    void ask(const char* name, const QString& title, const QString& text, const QString& accept,
             const QString& reject, std::function<void(Answer)> answered);
    // A notice with OK; `acknowledged` runs once it is closed. A failure shows the warning icon.
    void tell(const char* name, QMessageBox::Icon icon, const QString& title, const QString& text,
              std::function<void()> acknowledged);
    // The one progress dialog, with a Cancel button only when `cancellation` is given.
    void showProgress(const char* name, const QString& title, const QString& label, int maximum,
                      Cancellation cancellation);
    void closeProgress();
    void present(QDialog& dialog);

    std::filesystem::path app_;
    QString name_;
    QString version_;
    QPointer<QProgressDialog> progress_;
    QPointer<QDialog> current_;
    std::uint64_t expected_ = 0;
    std::uint64_t received_ = 0;
};

}  // namespace porvalis
