#include "KestrinUI/Services/OpenNotices.h"

#include <QGuiApplication>
#include <QQmlEngine>

#include <vector>

#include "KestrinKit/Text/Copy.h"
#include "KestrinKit/Text/CopyKeys.h"

namespace kestrin::ui {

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
    text_ = QString::fromStdString(Copy::table().format(key.key, key.english, arguments));
    window_ = window;
    copyable_ = copyable;
    emit changed();
}

void OpenNotices::dismiss() {
    if (text_.isEmpty()) return;
    text_.clear();
    window_ = nullptr;
    copyable_.clear();
    emit changed();
}

MacCalls::Done OpenNotices::reportFailure(const QString& target, const QString& copyable) {
    return [target, copyable, window = QPointer<QWindow>(QGuiApplication::focusWindow())](bool opened) {
        if (!opened) instance().report(target, window, copyable);
    };
}

MacCalls::Done OpenNotices::reportPathFailure(const std::filesystem::path& path) {
    return reportFailure(QString::fromStdString(path.string()));
}

}  // namespace kestrin::ui
