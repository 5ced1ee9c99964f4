/*
 * Passes QML's requests on to the record the handle was built with, adding only the null check for
 * the pasteboard.
 */
#include "KestrinUI/Services/MacCallsHandle.h"
#include "KestrinUI/Services/LiveMacCalls.h"

#include <QClipboard>
#include <QQmlEngine>

namespace kestrin::ui {

MacCallsHandle::MacCallsHandle(MacCalls calls, QObject* parent) : QObject(parent), calls_(std::move(calls)) {}

MacCallsHandle* MacCallsHandle::live() {
    static auto* handle = [] {
        auto* made = new MacCallsHandle(LiveMacCalls::shared());
        // Set before the pointer is handed out: the handle has no parent, and a QML engine could
        // otherwise take ownership and collect it.
        QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
        return made;
    }();
    return handle;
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
