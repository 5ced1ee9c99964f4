/*
 * Shows the updater's steps as Qt dialogs and turns the user's answers into the framework's
 * replies. Questions go through ask(), notices through tell() and running steps through
 * showProgress(); all three end in present(), which styles and opens the dialog. The calls don't
 * wait for the user: answers arrive later through Qt signals. current_ follows the dialog
 * presented last, so that showUpdateInFocus() and dismissUpdateInstallation() can reach it.
 */
#include "Porvalis/Updating/StandardUserDriver.h"
#include "KestrinUI/Core/QtText.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPalette>
#include <QProgressDialog>
#include <QPushButton>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <utility>

#include "KestrinUI/Tokens/DesktopLook.h"
#include "KestrinUI/Tokens/TokenSet.h"
#include "Platform/Bundle/AppBundle.h"
#include "Platform/Sparkle/SUInstaller.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

using kestrin::ui::qtText;

// Calls `work` once: a dialog can end by a button and by being closed.
template <class T>
std::function<void(T)> once(std::function<void(T)> work) {
    // Copies of the returned function share this one slot, which is emptied before the call, so a
    // signal raised from inside the work finds nothing to run. A button press followed by finished
    // and destroyed gives one call, with the button's answer.
    auto shared = std::make_shared<std::function<void(T)>>(std::move(work));
    return [shared](T value) {
        if (!*shared) return;
        auto call = std::exchange(*shared, nullptr);
        call(value);
    };
}

// A question that Esc closes, as the window's close does, where a message box would press its
// rejecting button: a close is no answer.
class QuestionBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Cancel)) {
            close();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

// The family's window and ink colours in the desktop's look, as the other windows draw them.
QPalette lookPalette() {
    using kestrin::ui::Token;
    const auto color = [](Token token) { return kestrin::ui::TokenSet::color(token); };
    const auto window = color(Token::surfaceWindowBottom);
    // A see-through token over the window, as the dialog has no backdrop to show through.
    const auto over = [&](Token token) {
        // Blends by the token's alpha: a channel of 0.8 at alpha 0.25 over a window channel of 0.4
        // gives 0.8 * 0.25 + 0.4 * 0.75 = 0.5, and the result is opaque.
        const auto c = color(token);
        const auto a = c.alphaF();
        return QColor::fromRgbF(c.redF() * a + window.redF() * (1 - a),
                                c.greenF() * a + window.greenF() * (1 - a),
                                c.blueF() * a + window.blueF() * (1 - a));
    };
    QPalette palette;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase})
        palette.setColor(role, window);
    palette.setColor(QPalette::Button, over(Token::surfaceFillStrong));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, over(Token::inkPrimary));
    palette.setColor(QPalette::PlaceholderText, over(Token::inkTertiary));
    // Must follow the loop above, because setColor() without a group writes the disabled group
    // too.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, over(Token::inkTertiary));
    palette.setColor(QPalette::Light, over(Token::surfaceRimLight));
    palette.setColor(QPalette::Mid, over(Token::surfaceFillEdge));
    palette.setColor(QPalette::Dark, over(Token::surfaceFillEdge));
    return palette;
}

QWindow* visibleMainWindow() {
    for (auto* window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == QLatin1String("main") && window->isVisible()) return window;
    }
    return nullptr;
}

}  // namespace

// The version shown is the short version string, else the bundle version, else a question mark.
StandardUserDriver::StandardUserDriver(const platform::Bundle& app)
    : owner(visibleMainWindow),
      canReplace(platform::SUInstaller::canReplace),
      app_(app.path()),
      name_(qtText(platform::AppBundle::displayName(app))),
      version_(qtText(app.infoString("CFBundleShortVersionString")
                          .value_or(app.infoString("CFBundleVersion").value_or("?")))) {}

StandardUserDriver::~StandardUserDriver() {
    dismissUpdateInstallation();
}

void StandardUserDriver::present(QDialog& dialog) {
    current_ = &dialog;
    dialog.setPalette(lookPalette());
    // Transient for the main window, so the window manager keeps the dialog over it, and modal,
    // so the main window takes no input while the dialog shows.
    if (!dialog.isVisible()) {
        // Done only while the dialog is hidden, because showProgress() presents a visible dialog
        // again and would add a connection each time.
        QObject::connect(kestrin::ui::DesktopLook::instance(), &kestrin::ui::DesktopLook::darkChanged,
                         &dialog, [&dialog] { dialog.setPalette(lookPalette()); });
        if (auto* over = owner ? owner() : nullptr) {
            // winId() makes Qt create the native window now; until then windowHandle() is null and
            // there is nothing to set the parent on.
            dialog.winId();
            dialog.windowHandle()->setTransientParent(over);
        }
        // Returns at once, unlike exec(), so the outcome has to come through the dialog's signals.
        dialog.open();
    }
    if (script) script(dialog);
}

void StandardUserDriver::ask(const char* name, const QString& title, const QString& message,
                             const QString& accept, const QString& reject,
                             std::function<void(Answer)> answered) {
    auto* box = new QuestionBox(QMessageBox::Information, title, message);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    // An empty accept text leaves the accepting button out, and a press then counts as rejected.
    // showUpdateFound() uses this for its lone OK.
    auto* yes = accept.isEmpty() ? nullptr : box->addButton(accept, QMessageBox::AcceptRole);
    box->addButton(reject, QMessageBox::RejectRole);
    if (yes) box->setDefaultButton(yes);
    const auto answer = once(std::move(answered));
    // buttonClicked comes before finished, so a press settles the answer and once() drops the
    // closed answers below. finished covers Esc and the window's close, destroyed a box deleted
    // without either.
    QObject::connect(box, &QMessageBox::buttonClicked, box, [answer, yes](QAbstractButton* button) {
        answer(yes && button == yes ? Answer::accepted : Answer::rejected);
    });
    QObject::connect(box, &QDialog::finished, box, [answer] { answer(Answer::closed); });
    QObject::connect(box, &QObject::destroyed, [answer] { answer(Answer::closed); });
    present(*box);
}

void StandardUserDriver::tell(const char* name, QMessageBox::Icon icon, const QString& title,
                              const QString& message, std::function<void()> acknowledged) {
    auto* box = new QMessageBox(icon, title, message, QMessageBox::Ok);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    // The bool carries nothing; once() wraps functions of one argument. OK, Esc and the window's
    // close all end in finished and so acknowledge the notice.
    const auto done = once<bool>([acknowledged = std::move(acknowledged)](bool) { acknowledged(); });
    QObject::connect(box, &QDialog::finished, box, [done] { done(true); });
    QObject::connect(box, &QObject::destroyed, [done] { done(true); });
    present(*box);
}

void StandardUserDriver::showProgress(const char* name, const QString& title, const QString& label,
                                      int maximum, Cancellation cancellation) {
    if (!progress_) {
        progress_ = new QProgressDialog;
        progress_->setAttribute(Qt::WA_DeleteOnClose);
        // By default Qt resets and hides the dialog when the value reaches the maximum, which
        // would take the window away before extraction can reuse it.
        progress_->setAutoReset(false);
        progress_->setAutoClose(false);
        progress_->setMinimumDuration(0);
    }
    // Drops the earlier step's cancellation, and with it Qt's default link from canceled to the
    // dialog's own cancel(). Pressing Cancel therefore runs the given cancellation but does not
    // hide the window.
    QObject::disconnect(progress_, &QProgressDialog::canceled, nullptr, nullptr);
    progress_->setObjectName(name);
    progress_->setWindowTitle(title);
    progress_->setLabelText(label);
    // A maximum of 0 makes Qt draw a busy bar. The callers here all start that way; a download
    // gets a real range once its length is known.
    progress_->setRange(0, maximum);
    progress_->setValue(0);
    if (cancellation) {
        // Also brings the button back if an earlier step removed it.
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
    ask(permissionName, QStringLiteral("Check for Updates Automatically?"),
        QStringLiteral("Check for updates automatically?\n\nShould %1 check for updates on its own?")
            .arg(name_),
        QStringLiteral("Check Automatically"), QStringLiteral("Don't Check"),
        [reply = std::move(reply)](Answer answer) {
            // A closed question sends no reply at all here, unlike the found and ready questions,
            // where closing replies dismiss.
            if (answer != Answer::closed) reply({answer == Answer::accepted, false});
        });
}

void StandardUserDriver::showUserInitiatedUpdateCheck(Cancellation cancellation) {
    showProgress(checkingName, QStringLiteral("Checking for Updates"),
                 QStringLiteral("Checking for updates…"), 0, std::move(cancellation));
}

void StandardUserDriver::showUpdateFound(const platform::SUAppcastItem& item,
                                         const platform::SPUUserUpdateState&, Reply reply) {
    closeProgress();
    auto message = QStringLiteral(
                       "A new version of %1 is available!\n\n%1 %2 is now available — you have %3. "
                       "Would you like to install it now?")
                       .arg(name_, qtText(item.displayVersionString), version_);
    // Appended after arg() has run, so a percent sign and digit in the feed's text are not taken
    // for a placeholder.
    if (!item.itemDescription.empty()) message += QStringLiteral("\n\n") + qtText(item.itemDescription);
    // An empty canReplace counts as yes. When the answer is no, the empty accept text below makes
    // ask() show OK alone, and that replies dismiss.
    const bool replaceable = !canReplace || canReplace(app_);
    if (!replaceable)
        message += QStringLiteral(
                       "\n\nThis copy of %1 is in a folder you cannot change (%2), so it cannot update "
                       "itself. Update it the way it was installed.")
                       .arg(name_, QString::fromStdString(app_.parent_path().string()));
    ask(foundName, QStringLiteral("Update %1?").arg(name_), message,
        replaceable ? QStringLiteral("Install") : QString(),
        replaceable ? QStringLiteral("Later") : QStringLiteral("OK"),
        [reply = std::move(reply)](Answer answer) {
            reply(answer == Answer::accepted ? platform::SPUUserUpdateChoice::install
                                             : platform::SPUUserUpdateChoice::dismiss);
        });
}

// Nothing to show here: the found dialog takes its text from the item's own description.
void StandardUserDriver::showUpdateReleaseNotes(const std::string&) {}

void StandardUserDriver::showUpdateReleaseNotesFailedToDownload(const platform::SUError&) {}

void StandardUserDriver::showUpdateNotFound(const platform::SUError& error, Acknowledgement acknowledgement) {
    closeProgress();
    tell(upToDateName, QMessageBox::Information, QStringLiteral("%1 Is Up to Date").arg(name_),
         QStringLiteral("You're up to date!\n\n") + qtText(error.message()), std::move(acknowledgement));
}

void StandardUserDriver::showUpdaterError(const platform::SUError& error, Acknowledgement acknowledgement) {
    closeProgress();
    tell(errorName, QMessageBox::Warning, QStringLiteral("Update Error"),
         QStringLiteral("Update Error!\n\n") + qtText(error.message()), std::move(acknowledgement));
}

void StandardUserDriver::showDownloadInitiated(Cancellation cancellation) {
    // Both counters belong to one download; bytes left from an earlier one would push the bar
    // ahead.
    expected_ = 0;
    received_ = 0;
    showProgress(progressName, QStringLiteral("Updating %1").arg(name_),
                 QStringLiteral("Downloading update…"), 0, std::move(cancellation));
}

void StandardUserDriver::showDownloadDidReceiveExpectedContentLength(std::uint64_t expectedContentLength) {
    expected_ = expectedContentLength;
    // With a length of 0 no fraction can be worked out, so the bar stays busy. Thousandths are
    // used because the bar takes int, which a large byte count may not fit.
    if (progress_ && expected_ > 0) progress_->setRange(0, 1000);
}

void StandardUserDriver::showDownloadDidReceiveDataOfLength(std::uint64_t length) {
    received_ += length;
    // Multiplying first keeps the fraction: 3,000,000 of 12,000,000 bytes gives 250 of 1000, where
    // dividing first would give 0. The cap holds the bar at 1000 if more arrives than announced.
    // setValue() on a modal dialog processes events, so a Cancel press may be handled inside this
    // call.
    if (progress_ && expected_ > 0)
        progress_->setValue(static_cast<int>(std::min<std::uint64_t>(1000, received_ * 1000 / expected_)));
}

void StandardUserDriver::showDownloadDidStartExtractingUpdate() {
    // Reuses the download's window, turning the bar busy again and, without a cancellation,
    // removing the Cancel button.
    showProgress(progressName, QStringLiteral("Updating %1").arg(name_), QStringLiteral("Extracting update…"),
                 0, nullptr);
}

void StandardUserDriver::showExtractionReceivedProgress(double) {}

void StandardUserDriver::showReadyToInstallAndRelaunch(Reply reply) {
    closeProgress();
    ask(readyName, QStringLiteral("Install and Relaunch %1?").arg(name_),
        QStringLiteral("Ready to Install\n\n%1 is ready to be installed and will relaunch.").arg(name_),
        QStringLiteral("Install and Relaunch"), QStringLiteral("Later"),
        [reply = std::move(reply)](Answer answer) {
            reply(answer == Answer::accepted ? platform::SPUUserUpdateChoice::install
                                             : platform::SPUUserUpdateChoice::dismiss);
        });
}

void StandardUserDriver::showInstallingUpdate(bool, std::function<void()>) {
    showProgress(progressName, QStringLiteral("Updating %1").arg(name_), QStringLiteral("Installing update…"),
                 0, nullptr);
}

void StandardUserDriver::showUpdateInstalledAndRelaunched(bool, Acknowledgement acknowledgement) {
    closeProgress();
    // There is no dialog to wait for, so the acknowledgement goes out at once.
    acknowledgement();
}

void StandardUserDriver::showUpdateInstalledNotRelaunched() {
    closeProgress();
    namespace Hub = kestrin::Copy::Porvalis;
    // Updater calls this from its relaunch steps, and nothing waits for the OK, hence the empty
    // acknowledgement.
    tell(reopenName, QMessageBox::Information, qtText(Hub::hubReopenByHand()),
         qtText(Hub::hubReopenByHandDetail(name_.toStdString())), [] {});
}

void StandardUserDriver::showUpdateInFocus() {
    if (current_) {
        current_->raise();
        current_->activateWindow();
    }
}

void StandardUserDriver::dismissUpdateInstallation() {
    closeProgress();
    // Closing answers what is open: a found or ready question replies dismiss, a permission
    // question stays without a reply, and a notice is acknowledged. If current_ is the progress
    // dialog, closeProgress() has already cut its cancellation.
    if (current_) current_->close();
}

}  // namespace porvalis
