#include "Porvalis/Updating/StandardUserDriver.h"
#include "KestrinUI/Core/QtText.h"

#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <utility>

namespace porvalis {
namespace {

using kestrin::ui::qtText;

// Calls `work` once: a dialog can end by a button and by being closed.
std::function<void(bool)> once(std::function<void(bool)> work) {
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(work));
    return [shared](bool value) {
        if (!*shared) return;
        auto call = std::exchange(*shared, nullptr);
        call(value);
    };
}

}  // namespace

StandardUserDriver::StandardUserDriver(const platform::Bundle& app)
    : name_(qtText(app.infoString("CFBundleDisplayName")
                       .value_or(app.infoString("CFBundleName").value_or(app.path().stem().string())))),
      version_(qtText(app.infoString("CFBundleShortVersionString")
                          .value_or(app.infoString("CFBundleVersion").value_or("?")))) {}

StandardUserDriver::~StandardUserDriver() {
    dismissUpdateInstallation();
}

void StandardUserDriver::present(QDialog& dialog) {
    current_ = &dialog;
    dialog.open();
    if (script) script(dialog);
}

void StandardUserDriver::ask(const char* name, const QString& message, const QString& accept,
                             const QString& reject, std::function<void(bool)> answered) {
    auto* box = new QMessageBox(QMessageBox::Information, name_, message);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    auto* yes = box->addButton(accept, QMessageBox::AcceptRole);
    box->addButton(reject, QMessageBox::RejectRole);
    box->setDefaultButton(yes);
    const auto answer = once(std::move(answered));
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [answer, yes](QAbstractButton* button) { answer(button == yes); });
    QObject::connect(box, &QDialog::finished, box, [answer] { answer(false); });
    QObject::connect(box, &QObject::destroyed, [answer] { answer(false); });
    present(*box);
}

void StandardUserDriver::tell(const char* name, const QString& message, std::function<void()> acknowledged) {
    auto* box = new QMessageBox(QMessageBox::Information, name_, message, QMessageBox::Ok);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    const auto done = once([acknowledged = std::move(acknowledged)](bool) { acknowledged(); });
    QObject::connect(box, &QDialog::finished, box, [done] { done(true); });
    QObject::connect(box, &QObject::destroyed, [done] { done(true); });
    present(*box);
}

void StandardUserDriver::showProgress(const char* name, const QString& label, int maximum,
                                      Cancellation cancellation) {
    if (!progress_) {
        progress_ = new QProgressDialog;
        progress_->setWindowTitle(name_);
        progress_->setAttribute(Qt::WA_DeleteOnClose);
        progress_->setAutoReset(false);
        progress_->setAutoClose(false);
        progress_->setMinimumDuration(0);
    }
    QObject::disconnect(progress_, &QProgressDialog::canceled, nullptr, nullptr);
    progress_->setObjectName(name);
    progress_->setLabelText(label);
    progress_->setRange(0, maximum);
    progress_->setValue(0);
    if (cancellation) {
        progress_->setCancelButtonText(QStringLiteral("Cancel"));
        QObject::connect(progress_, &QProgressDialog::canceled, progress_,
                         [cancellation = std::move(cancellation)] { cancellation(); });
    } else {
        progress_->setCancelButton(nullptr);
    }
    present(*progress_);
}

// Closing a progress dialog counts as Cancel in Qt; here it only means the step is over.
void StandardUserDriver::closeProgress() {
    if (!progress_) return;
    QObject::disconnect(progress_, &QProgressDialog::canceled, nullptr, nullptr);
    progress_->close();
}

void StandardUserDriver::showUpdatePermissionRequest(
    std::function<void(platform::SUUpdatePermissionResponse)> reply) {
    ask(permissionName,
        QStringLiteral("Check for updates automatically?\n\nShould %1 check for updates on its own?")
            .arg(name_),
        QStringLiteral("Check Automatically"), QStringLiteral("Don't Check"),
        [reply = std::move(reply)](bool yes) {
            reply({yes, false});
        });
}

void StandardUserDriver::showUserInitiatedUpdateCheck(Cancellation cancellation) {
    showProgress(checkingName, QStringLiteral("Checking for updates…"), 0, std::move(cancellation));
}

void StandardUserDriver::showUpdateFound(const platform::SUAppcastItem& item,
                                         const platform::SPUUserUpdateState&, Reply reply) {
    closeProgress();
    auto message = QStringLiteral(
                       "A new version of %1 is available!\n\n%1 %2 is now available — you have %3. "
                       "Would you like to install it now?")
                       .arg(name_, qtText(item.displayVersionString), version_);
    if (!item.itemDescription.empty()) message += QStringLiteral("\n\n") + qtText(item.itemDescription);
    ask(foundName, message, QStringLiteral("Install"), QStringLiteral("Later"),
        [reply = std::move(reply)](bool install) {
            reply(install ? platform::SPUUserUpdateChoice::install : platform::SPUUserUpdateChoice::dismiss);
        });
}

void StandardUserDriver::showUpdateReleaseNotes(const std::string&) {}

void StandardUserDriver::showUpdateReleaseNotesFailedToDownload(const platform::SUError&) {}

void StandardUserDriver::showUpdateNotFound(const platform::SUError& error, Acknowledgement acknowledgement) {
    closeProgress();
    tell(upToDateName, QStringLiteral("You're up to date!\n\n") + qtText(error.message()),
         std::move(acknowledgement));
}

void StandardUserDriver::showUpdaterError(const platform::SUError& error, Acknowledgement acknowledgement) {
    closeProgress();
    tell(errorName, QStringLiteral("Update Error!\n\n") + qtText(error.message()),
         std::move(acknowledgement));
}

void StandardUserDriver::showDownloadInitiated(Cancellation cancellation) {
    expected_ = 0;
    received_ = 0;
    showProgress(progressName, QStringLiteral("Downloading update…"), 0, std::move(cancellation));
}

void StandardUserDriver::showDownloadDidReceiveExpectedContentLength(std::uint64_t expectedContentLength) {
    expected_ = expectedContentLength;
    if (progress_ && expected_ > 0) progress_->setRange(0, 1000);
}

void StandardUserDriver::showDownloadDidReceiveDataOfLength(std::uint64_t length) {
    received_ += length;
    if (progress_ && expected_ > 0)
        progress_->setValue(static_cast<int>(std::min<std::uint64_t>(1000, received_ * 1000 / expected_)));
}

void StandardUserDriver::showDownloadDidStartExtractingUpdate() {
    showProgress(progressName, QStringLiteral("Extracting update…"), 0, nullptr);
}

void StandardUserDriver::showExtractionReceivedProgress(double) {}

void StandardUserDriver::showReadyToInstallAndRelaunch(Reply reply) {
    closeProgress();
    ask(readyName,
        QStringLiteral("Ready to Install\n\n%1 is ready to be installed and will relaunch.").arg(name_),
        QStringLiteral("Install and Relaunch"), QStringLiteral("Later"),
        [reply = std::move(reply)](bool install) {
            reply(install ? platform::SPUUserUpdateChoice::install : platform::SPUUserUpdateChoice::dismiss);
        });
}

void StandardUserDriver::showInstallingUpdate(bool, std::function<void()>) {
    showProgress(progressName, QStringLiteral("Installing update…"), 0, nullptr);
}

void StandardUserDriver::showUpdateInstalledAndRelaunched(bool, Acknowledgement acknowledgement) {
    closeProgress();
    acknowledgement();
}

void StandardUserDriver::showUpdateInFocus() {
    if (current_) {
        current_->raise();
        current_->activateWindow();
    }
}

void StandardUserDriver::dismissUpdateInstallation() {
    closeProgress();
    if (current_) current_->close();
}

}  // namespace porvalis
