#include "KestrinUI/Services/OpenNotices.h"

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

void OpenNotices::report(const QString& target, QWindow* window) {
    const auto& key = copyKey("open.nothingOpened");
    const std::vector<FormatArgument> arguments{target.toStdString()};
    text_ = QString::fromStdString(Copy::table().format(key.key, key.english, arguments));
    window_ = window;
    emit changed();
}

void OpenNotices::dismiss() {
    if (text_.isEmpty()) return;
    text_.clear();
    window_ = nullptr;
    emit changed();
}

}  // namespace kestrin::ui
