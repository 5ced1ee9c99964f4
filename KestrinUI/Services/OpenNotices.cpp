#include "KestrinUI/Services/OpenNotices.h"

#include <QGuiApplication>
#include <QQmlEngine>

#include <vector>

#include "KestrinKit/Text/Copy.h"
#include "KestrinKit/Text/CopyKeys.h"

namespace kestrin::ui {
namespace {

// The answer may come after the window asked in has closed (a sheet closes as it hands the report
// on): its notice goes to the window it was shown for, else the main window. None: every window.
QWindow* shownIn(QWindow* asked) {
    for (auto* window = asked; window; window = window->transientParent()) {
        if (window->isVisible()) return window;
    }
    for (auto* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->objectName() == QLatin1String("main")) return window;
    }
    return nullptr;
}

}  // namespace

OpenNotices& OpenNotices::instance() {
    static OpenNotices notices;
    return notices;
}

OpenNotices* OpenNotices::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void OpenNotices::report(const QString& target, QWindow* window, const QString& copyable) {
    const auto& key = copyKey("open.nothingOpened");
    const std::vector<FormatArgument> arguments{target.toStdString()};
    show(QString::fromStdString(Copy::table().format(key.key, key.english, arguments)), window, copyable);
}

void OpenNotices::show(QString text, QWindow* window, QString copyable) {
    text_ = std::move(text);
    window_ = window;
    copyable_ = std::move(copyable);
    emit changed();
}

void OpenNotices::tellRefused(const QString& text) {
    instance().show(text, shownIn(QGuiApplication::focusWindow()), {});
}

void OpenNotices::dismiss() {
    if (text_.isEmpty()) return;
    text_.clear();
    window_ = nullptr;
    copyable_.clear();
    emit changed();
}

MacCalls::Done OpenNotices::tellWindow(const QString& target, const QString& copyable) {
    return [target, copyable, asked = QPointer<QWindow>(QGuiApplication::focusWindow())](bool opened) {
        if (!opened) instance().report(target, shownIn(asked), copyable);
    };
}

}  // namespace kestrin::ui
