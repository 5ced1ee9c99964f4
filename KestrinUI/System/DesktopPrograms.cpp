/*
 * Starts other programs and asks the file manager to show files, without waiting for either to
 * finish. run and reveal each keep a heap object, a process or a D-Bus watcher, that deletes
 * itself once the answer is in, so they need a running event loop in the calling thread. When the
 * bus call fails, reveal falls back on run.
 */
#include "KestrinUI/System/DesktopPrograms.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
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

void run(const QString& program, const QStringList& arguments, std::function<void(bool succeeded)> done) {
    auto* process = new QProcess;
    // The opener's messages ("no method available") go where the application's own output goes.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // Both signals and the early return below end here. Cutting the connections first lets done
    // hear only one answer; deleteLater is needed because this can run inside one of the process's
    // own signals.
    const auto finish = [process, done = std::move(done)](bool succeeded) {
        process->disconnect();
        process->deleteLater();
        if (done) done(succeeded);
    };
    QObject::connect(process, &QProcess::finished, process, [finish](int code, QProcess::ExitStatus status) {
        finish(status == QProcess::NormalExit && code == 0);
    });
    // A program that fails to start emits no finished signal, so it is answered here. A crash
    // emits both signals and is left to the handler above.
    QObject::connect(process, &QProcess::errorOccurred, process, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) finish(false);
    });
    const auto path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return finish(false);
    process->start(path, arguments);
}

void reveal(const QList<QUrl>& files, std::function<void(bool opened)> done) {
    const auto finish = [done = std::move(done)](bool opened) {
        if (done) done(opened);
    };
    if (files.isEmpty()) return finish(true);
    QStringList uris;
    for (const auto& file : files) uris << file.toString(QUrl::FullyEncoded);
    auto call =
        QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                       "org.freedesktop.FileManager1", "ShowItems");
    call << uris << QString();
    // The interface thread never waits on the bus: a file manager being started or hung would
    // freeze the window until the call timed out.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, files, finish] {
        watcher->deleteLater();
        if (!watcher->isError()) return finish(true);
        if (!files.front().isLocalFile()) return finish(false);
        // For /home/u/a.txt this is /home/u; the other files play no part, even when they lie
        // elsewhere.
        const auto folder = QFileInfo(files.front().toLocalFile()).absolutePath();
        run("xdg-open", {QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)}, finish);
    });
}

}  // namespace kestrin::ui::DesktopPrograms
