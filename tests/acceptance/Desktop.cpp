/*
 * Helpers that let a test wait for and look at a program on the desktop, using outside tools for
 * windows and pictures. The waits all go through `waitFor`, which polls a condition and runs Qt
 * events between tries.
 */
#include "tests/acceptance/Desktop.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <thread>

#include "tests/support/Files.h"

namespace acceptance {

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tried before the clock is read, so it runs at least once, even with a zero
    // limit. A slow condition can overrun the limit, since it is not interrupted.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

bool waitForBusName(const QString& name, std::chrono::milliseconds limit) {
    return waitFor(
        [&] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value(); }, limit);
}

std::optional<std::string> run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start or takes over 30 seconds counts as failed too. Qt events of this
    // thread do not run during this wait.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput().toStdString();
}

std::optional<std::string> waitForWindow(qint64 pid, const std::string& title,
                                         std::chrono::milliseconds limit) {
    std::optional<std::string> found;
    waitFor(
        [&] {
            const auto out = run(
                QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                 QString::number(pid), QStringLiteral("--name"), QString::fromStdString("^" + title + "$")});
            if (!out || out->empty()) return false;
            // Several matches come one per line: "12\n34\n" gives "12". Without a newline, `find`
            // gives npos and the whole text is kept.
            found = out->substr(0, out->find('\n'));
            return true;
        },
        limit);
    return found;
}

bool screenshot(const std::string& window, const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    const auto take = [&] {
        run(QStringLiteral("import"), {QStringLiteral("-window"), QString::fromStdString(window),
                                       QString::fromStdString(file.string())});
        return std::filesystem::exists(file) ? support::read(file) : std::string();
    };
    auto before = take();
    return waitFor(
        [&] {
            auto now = take();
            // Two failed captures are both empty and would compare equal, hence the first test.
            // Pictures A, B, B fail on the second and succeed on the third.
            const bool same = !now.empty() && now == before;
            before = std::move(now);
            return same;
        },
        20s);
}

}  // namespace acceptance
