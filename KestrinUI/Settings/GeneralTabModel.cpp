/*
 * Keeps the last answered login-item state and derives from it what the switch and its note show.
 * Calls go through the handle that was set, or the live one without it. Answers come back in
 * callbacks that first check the model still exists. A change ends in a fresh read, whose answer
 * is what tells QML.
 */
#include "KestrinUI/Settings/GeneralTabModel.h"

#include <exception>
#include <system_error>
#include <utility>

#include "KestrinKit/Text/Copy.h"

namespace kestrin::ui {

void GeneralTabModel::setCalls(MacCallsHandle* calls) {
    if (calls_ == calls) return;
    calls_ = calls;
    emit callsChanged();
}

bool GeneralTabModel::loginOn() const {
    return login_ && (login_->status == LoginItem::Status::on || needsApproval());
}

bool GeneralTabModel::needsApproval() const {
    return login_ && login_->status == LoginItem::Status::needsApproval;
}

QString GeneralTabModel::loginNote() const {
    return login_ ? QString::fromStdString(login_->note) : QString();
}

const MacCalls& GeneralTabModel::system() const {
    // The handle is a guarded pointer, so one destroyed elsewhere reads as null and the live calls
    // take over.
    return (calls_ ? calls_.data() : MacCallsHandle::live())->calls();
}

void GeneralTabModel::appear() {
    if (!offersLoginItem_) return;
    readLogin();
}

void GeneralTabModel::setLoginOn(bool on) {
    system().setLogin(on, [self = QPointer(this)](std::exception_ptr failure) {
        if (!self) return;
        self->loginError_.reset();
        try {
            if (failure) std::rethrow_exception(failure);
        } catch (const LoginItem::CopyOthersCanChange&) {
            // The note explains this refusal: no second line saying to try again.
        } catch (const std::system_error&) {
            self->loginError_ = QString::fromStdString(kestrin::Copy::Settings::loginFailed());
        }
        // Read after a failure too: the switch returns to the actual state, and this read's
        // loginChanged is also what announces loginError_.
        self->readLogin();
    });
}

void GeneralTabModel::readLogin() {
    system().loginState([self = QPointer(this)](LoginItem::State state) {
        if (!self) return;
        self->login_ = std::move(state);
        emit self->loginChanged();
    });
}

void GeneralTabModel::openLoginItems() const {
    system().openLoginItems();
}

}  // namespace kestrin::ui
