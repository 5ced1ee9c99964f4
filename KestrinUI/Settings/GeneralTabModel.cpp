#include "KestrinUI/Settings/GeneralTabModel.h"

#include <system_error>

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
    return (calls_ ? calls_.data() : MacCallsHandle::live())->calls();
}

void GeneralTabModel::appear() {
    if (!offersLoginItem_) return;
    login_ = system().loginState();
    emit loginChanged();
}

void GeneralTabModel::setLoginOn(bool on) {
    try {
        system().setLogin(on);
        loginError_.reset();
    } catch (const LoginItem::CopyOthersCanChange&) {
        // The note explains this refusal: no second line saying to try again.
        loginError_.reset();
    } catch (const std::system_error&) {
        loginError_ = QString::fromStdString(kestrin::Copy::Settings::loginFailed());
    }
    login_ = system().loginState();
    emit loginChanged();
}

void GeneralTabModel::openLoginItems() const {
    system().openLoginItems();
}

}  // namespace kestrin::ui
