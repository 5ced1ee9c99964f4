#include "KestrinUI/Services/MacCallsHandle.h"
#include "KestrinUI/Services/LiveMacCalls.h"

#include <QClipboard>
#include <QQmlEngine>
#include <system_error>

namespace kestrin::ui {

MacCallsHandle::MacCallsHandle(MacCalls calls, QObject* parent) : QObject(parent), calls_(std::move(calls)) {}

MacCallsHandle* MacCallsHandle::live() {
    static auto* handle = [] {
        auto* made = new MacCallsHandle(LiveMacCalls::shared());
        QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
        return made;
    }();
    return handle;
}

MacCallsHandle::LoginStatus MacCallsHandle::loginStatus() const {
    switch (calls_.loginState().status) {
        case LoginItem::Status::on:
            return LoginStatus::On;
        case LoginItem::Status::off:
            return LoginStatus::Off;
        case LoginItem::Status::needsApproval:
            return LoginStatus::NeedsApproval;
    }
    return LoginStatus::Off;
}

QString MacCallsHandle::setLogin(bool on) const {
    try {
        calls_.setLogin(on);
        return {};
    } catch (const std::system_error& error) {
        return QString::fromLocal8Bit(error.what());
    }
}

void MacCallsHandle::open(const QUrl& url) const {
    calls_.open(url);
}

void MacCallsHandle::reveal(const QList<QUrl>& files) const {
    calls_.reveal(files);
}

void MacCallsHandle::copyText(const QString& text) const {
    if (auto* board = calls_.pasteboard()) board->setText(text);
}

}  // namespace kestrin::ui
