#include "KestrinUI/System/DesktopPrograms.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace kestrin::ui::DesktopPrograms {

bool installed(const QString& program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool start(const QString& program, const QStringList& arguments) {
    const auto path = QStandardPaths::findExecutable(program);
    return !path.isEmpty() && QProcess::startDetached(path, arguments);
}

void reveal(const QList<QUrl>& files) {
    if (files.isEmpty()) return;
    QStringList uris;
    for (const auto& file : files) uris << file.toString(QUrl::FullyEncoded);
    auto call =
        QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                       "org.freedesktop.FileManager1", "ShowItems");
    call << uris << QString();
    const auto reply = QDBusConnection::sessionBus().call(call);
    if (reply.type() == QDBusMessage::ReplyMessage || !files.front().isLocalFile()) return;
    const auto folder = QFileInfo(files.front().toLocalFile()).absolutePath();
    start("xdg-open", {QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)});
}

}  // namespace kestrin::ui::DesktopPrograms
