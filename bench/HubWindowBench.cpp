// Time to the first frame of the main window showing its 13 cards (a generated catalog, no
// network) and its menu bar against a bare Qt Quick window showing one text. Each window is shown
// by a process of its own, started afresh for every sample and the two kinds taking turns, so both
// pay the same program start; the time runs from just before the start to the first swapped frame
// that shows the cards (the bare window: its first swapped frame). With `--memory`, the same two
// windows' resident memory after 20 s of standing idle. Needs a display server: see
// bench/README.md.
#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Process/Process.h"
#include "Porvalis/App/MenuCommands.h"
#include "Porvalis/App/MenuCommandsHandle.h"
#include "Porvalis/App/QmlWindows.h"
#include "bench/HubFixture.h"
#include "bench/Quantile.h"
#include "tests/support/TempDir.h"

Q_IMPORT_QML_PLUGIN(PorvalisPlugin)
Q_IMPORT_QML_PLUGIN(KestrinUIPlugin)

namespace {

using Clock = std::chrono::steady_clock;

constexpr int defaultRounds = 15;
constexpr int cards = 13;
constexpr std::string_view bareWindow = R"(
import QtQuick
import QtQuick.Window
Window {
    width: 940
    height: 660
    Text { anchors.centerIn: parent; text: "Porvalis" }
}
)";

// Whether `item` or an item below it is a card tile with a card that shows.
bool showsCard(const QQuickItem& item) {
    if (!item.isVisible()) return false;
    const auto name = item.objectName();
    if (name.startsWith(QLatin1String("tile-")) && name.size() > 5 && item.width() > 0) return true;
    for (const auto* child : item.childItems()) {
        if (showsCard(*child)) return true;
    }
    return false;
}

// Prints the milliseconds from `since` to the window's first swapped frame whose scene satisfied
// `shows` (read while the scene is synchronised, when the main thread waits) and ends the program.
// The frame is swapped on the render thread, which may be another than the main one.
void reportFirstFrame(QQuickWindow& window, Clock::time_point since,
                      std::function<bool(QQuickWindow&)> shows = {}) {
    auto ready = std::make_shared<std::atomic<bool>>(!shows);
    if (shows) {
        QObject::connect(
            &window, &QQuickWindow::afterSynchronizing, &window,
            [&window, ready, shows] {
                if (!*ready && shows(window)) *ready = true;
            },
            Qt::DirectConnection);
    }
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [since, ready] {
            if (!*ready) return;
            static std::once_flag once;
            std::call_once(once, [since] {
                const std::chrono::duration<double, std::milli> elapsed = Clock::now() - since;
                std::printf("%.3f\n", elapsed.count());
                std::fflush(stdout);
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
            });
        },
        Qt::DirectConnection);
}

// Prints the process's resident memory in MiB once the window has stood idle for 20 s, and ends the
// program.
void reportIdleMemory(QQuickWindow& window) {
    QTimer::singleShot(std::chrono::seconds(20), &window, [] {
        std::ifstream status("/proc/self/status");
        std::string line;
        double kib = 0;
        while (std::getline(status, line)) {
            if (line.starts_with("VmRSS:")) kib = std::stod(line.substr(6));
        }
        std::printf("%.1f\n", kib / 1024);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

// The main window as Porvalis makes it, over a model of `cards` rows.
int showMainWindow(int argc, char** argv, Clock::time_point since, bool idle) {
    QApplication app(argc, argv);
    porvalis::bench::HubFixture fixture(cards);
    QQmlEngine engine;
    // The menu bar, which the window draws from the menu commands, as the application gives them;
    // the commands outlive the window.
    const porvalis::MenuCommands commands(
        {[&]() -> porvalis::PorvalisModel& { return fixture.model(); }, [] {}, [] { return false; }});
    porvalis::MenuCommandsHandle menus(commands, kestrin::ui::MacCalls{});
    porvalis::QmlWindows windows(engine, QStringLiteral("Porvalis"), QStringLiteral("pearl"),
                                 [&] { return &fixture.model(); });
    QObject::connect(&windows, &porvalis::QmlWindows::failed, [](const QString& errors) {
        std::fprintf(stderr, "%s\n", qPrintable(errors));
        std::exit(1);
    });
    windows.setCommands(&menus);
    // The window is shown at once; its first frame comes from the event loop, after this hook.
    windows.list().openMain();
    if (idle) {
        reportIdleMemory(*windows.main());
    } else {
        reportFirstFrame(*windows.main(), since,
                         [](QQuickWindow& window) { return showsCard(*window.contentItem()); });
    }
    return app.exec();
}

int showBareWindow(int argc, char** argv, Clock::time_point since, bool idle) {
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(QByteArray(bareWindow.data(), static_cast<qsizetype>(bareWindow.size())), QUrl());
    auto* window = qobject_cast<QQuickWindow*>(component.create());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    if (idle) {
        reportIdleMemory(*window);
    } else {
        reportFirstFrame(*window, since);
    }
    window->show();
    return app.exec();
}

// One sample: a fresh process showing `kind`, in what it prints (milliseconds or MiB).
double sample(const std::filesystem::path& self, const std::string& kind) {
    platform::Process child(self, {"--window", kind});
    child.timeLimit = std::chrono::seconds(60);
    const auto since = Clock::now();
    child.arguments.push_back(std::to_string(since.time_since_epoch().count()));
    const auto result = child.run();
    if (!result.succeeded())
        throw std::runtime_error("the " + kind + " window did not show: " + result.output +
                                 result.errorOutput);
    return std::stod(result.output);
}

void printTimes(const char* label, const std::vector<double>& times) {
    std::printf("%-34s median %8.1f ms  (fastest %.1f, slowest %.1f, %zu runs)\n", label,
                porvalis::bench::quantile(times, 0.5), porvalis::bench::quantile(times, 0),
                porvalis::bench::quantile(times, 1), times.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "--window") {
        const auto since = Clock::time_point(Clock::duration(std::stoll(argv[3])));
        const std::string_view kind = argv[2];
        const bool idle = kind.ends_with("-idle");
        // The child's own arguments are not Qt's.
        int qtArgc = 1;
        return kind.starts_with("main") ? showMainWindow(qtArgc, argv, since, idle)
                                        : showBareWindow(qtArgc, argv, since, idle);
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "HubWindowBench needs a display server; see bench/README.md\n");
        return 2;
    }
    // Real windows only: an offscreen platform would time no window at all.
    ::unsetenv("QT_QPA_PLATFORM");
    const bool memory = argc > 1 && std::string_view(argv[1]) == "--memory";
    const int rounds =
        argc > (memory ? 2 : 1) ? std::atoi(argv[memory ? 2 : 1]) : (memory ? 1 : defaultRounds);
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    if (memory) {
        std::vector<double> hub;
        std::vector<double> bare;
        for (int round = 0; round < rounds; ++round) {
            bare.push_back(sample(self, "bare-idle"));
            hub.push_back(sample(self, "main-idle"));
        }
        std::printf("bare window, one text:             median %8.1f MiB\n",
                    porvalis::bench::quantile(bare, 0.5));
        std::printf("main window, 13 cards:             median %8.1f MiB\n",
                    porvalis::bench::quantile(hub, 0.5));
        std::printf("main / bare resident memory after 20 s idle (medians): %.3f (target <= 1.6)\n",
                    porvalis::bench::quantile(hub, 0.5) / porvalis::bench::quantile(bare, 0.5));
        return 0;
    }
    // Both kinds share one cache folder of this run's own, warmed by one untimed start of each:
    // the times are those of every start after the first, when the graphics driver finds its
    // compiled shaders on disk.
    const support::TempDir cache;
    ::setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    sample(self, "main");
    sample(self, "bare");

    std::vector<double> hub;
    std::vector<double> bare;
    for (int round = 0; round < rounds; ++round) {
        // Turns alternate which kind starts first, so neither always follows the other.
        if (round % 2 == 0) {
            hub.push_back(sample(self, "main"));
            bare.push_back(sample(self, "bare"));
        } else {
            bare.push_back(sample(self, "bare"));
            hub.push_back(sample(self, "main"));
        }
    }
    printTimes("bare window, one text:", bare);
    printTimes("main window, 13 cards shown:", hub);
    std::printf("main / bare first-frame ratio (medians): %.3f (target <= 1.5)\n",
                porvalis::bench::quantile(hub, 0.5) / porvalis::bench::quantile(bare, 0.5));
    return 0;
}
