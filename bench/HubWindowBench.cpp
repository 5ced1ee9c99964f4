// Time to the first frame of the main window showing 13 cards (a generated catalog, no network)
// against a bare Qt Quick window showing one text. Each window is shown by a process of its own,
// started afresh for every sample and the two kinds taking turns, so both pay the same program
// start; the time runs from just before the start to the first swapped frame. Needs a display
// server: see bench/README.md.
#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Process/Process.h"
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

// Prints the milliseconds from `since` to the window's first swapped frame and ends the program.
// The frame is swapped on the render thread, which may be another than the main one.
void reportFirstFrame(QQuickWindow& window, Clock::time_point since) {
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [since] {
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

// The main window as Porvalis makes it, over a model of `cards` rows.
int showMainWindow(int argc, char** argv, Clock::time_point since) {
    QApplication app(argc, argv);
    porvalis::bench::HubFixture fixture(cards);
    QQmlEngine engine;
    porvalis::QmlWindows windows(engine, QStringLiteral("Porvalis"), QStringLiteral("pearl"),
                                 [&] { return &fixture.model(); });
    QObject::connect(&windows, &porvalis::QmlWindows::failed, [](const QString& errors) {
        std::fprintf(stderr, "%s\n", qPrintable(errors));
        std::exit(1);
    });
    // The window is shown at once; its first frame comes from the event loop, after this hook.
    windows.list().openMain();
    reportFirstFrame(*windows.main(), since);
    return app.exec();
}

int showBareWindow(int argc, char** argv, Clock::time_point since) {
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(QByteArray(bareWindow.data(), static_cast<qsizetype>(bareWindow.size())), QUrl());
    auto* window = qobject_cast<QQuickWindow*>(component.create());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    reportFirstFrame(*window, since);
    window->show();
    return app.exec();
}

// One sample: a fresh process showing `kind`, in milliseconds.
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
        // The child's own arguments are not Qt's.
        int qtArgc = 1;
        return kind == "main" ? showMainWindow(qtArgc, argv, since) : showBareWindow(qtArgc, argv, since);
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "HubWindowBench needs a display server; see bench/README.md\n");
        return 2;
    }
    // Real windows only: an offscreen platform would time no window at all.
    ::unsetenv("QT_QPA_PLATFORM");
    const int rounds = argc > 1 ? std::atoi(argv[1]) : defaultRounds;
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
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
    printTimes("main window, 13 cards:", hub);
    std::printf("main / bare first-frame ratio (medians): %.3f (target <= 1.5)\n",
                porvalis::bench::quantile(hub, 0.5) / porvalis::bench::quantile(bare, 0.5));
    return 0;
}
