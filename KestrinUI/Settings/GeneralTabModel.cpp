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
    return login_ == LoginItem::Status::on || login_ == LoginItem::Status::needsApproval;
}

const MacCalls& GeneralTabModel::system() const {
    return (calls_ ? calls_.data() : MacCallsHandle::live())->calls();
}

void GeneralTabModel::appear() {
    if (!offersLoginItem_) return;
    login_ = system().loginStatus();
    emit loginChanged();
}

void GeneralTabModel::setLoginOn(bool on) {
    try {
        system().setLogin(on);
        loginError_.reset();
    } catch (const std::system_error&) {
        loginError_ = QString::fromStdString(kestrin::Copy::Settings::loginFailed());
    }
    login_ = system().loginStatus();
    emit loginChanged();
}

void GeneralTabModel::openLoginItems() const {
    system().openLoginItems();
}

}  // namespace kestrin::ui
