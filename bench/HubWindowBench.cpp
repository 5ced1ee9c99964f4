// Time to the first frames of the main window showing its 13 cards (a generated catalog, no
// network) and its menu bar, with the tray item made as at the application's launch, against a
// bare Qt Quick window showing one text: the first frame that shows the cards, and the first whose
// cards tell their state, once the installed copies are scanned as at the application's launch.
// Each window is shown by a process of its own, started afresh for every sample and the two kinds
// taking turns, so both pay the same program start; the time runs from just before the start to
// the swapped frame (the bare window: its first). With `--memory`, the same two windows' resident
// memory after 20 s of standing idle. Needs a display server: see bench/README.md.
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
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Process/Process.h"
#include "Porvalis/App/MenuCommands.h"
#include "Porvalis/App/MenuCommandsHandle.h"
#include "Porvalis/App/QmlWindows.h"
#include "Porvalis/MenuBar/StatusController.h"
#include "Porvalis/MenuBar/TrayPort.h"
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

// Whether `item` or an item below it is a card's state line with a text: the cards tell their
// state once the installed copies have been scanned.
bool showsCardState(const QQuickItem& item) {
    if (!item.isVisible()) return false;
    if (item.objectName() == QLatin1String("tileState") && !item.property("text").toString().isEmpty())
        return true;
    for (const auto* child : item.childItems()) {
        if (showsCardState(*child)) return true;
    }
    return false;
}

// A frame worth timing: the first swapped one whose scene satisfies `shows`.
struct Milestone {
    const char* name;
    std::function<bool(QQuickWindow&)> shows;
};

// Prints each milestone's name and the milliseconds from `since` to its frame, in order, and ends
// the program after the last. A scene is tested while it is synchronised, when the main thread
// waits; the frame is swapped on the render thread, which may be another than the main one.
void reportFrames(QQuickWindow& window, Clock::time_point since, std::vector<Milestone> milestones) {
    struct Progress {
        std::vector<Milestone> milestones;
        // How many milestones the synchronised scene has reached, and how many were printed.
        std::atomic<std::size_t> reached = 0;
        std::size_t printed = 0;
    };
    auto progress = std::make_shared<Progress>();
    progress->milestones = std::move(milestones);
    QObject::connect(
        &window, &QQuickWindow::afterSynchronizing, &window,
        [&window, progress] {
            auto reached = progress->reached.load();
            while (reached < progress->milestones.size() && progress->milestones[reached].shows(window))
                ++reached;
            progress->reached = reached;
        },
        Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [since, progress] {
            const auto reached = progress->reached.load();
            if (progress->printed == progress->milestones.size()) return;
            const std::chrono::duration<double, std::milli> elapsed = Clock::now() - since;
            for (; progress->printed < reached; ++progress->printed)
                std::printf("%s %.3f\n", progress->milestones[progress->printed].name, elapsed.count());
            std::fflush(stdout);
            if (progress->printed == progress->milestones.size())
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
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
        std::printf("memory %.1f\n", kib / 1024);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

// The main window as Porvalis makes it, over a model of `cards` rows.
int showMainWindow(int argc, char** argv, Clock::time_point since, bool idle) {
    QApplication app(argc, argv);
    // The windows are made right after the engine, and the model after them, as in Porvalis.
    std::optional<porvalis::bench::HubFixture> fixture;
    QQmlEngine engine;
    porvalis::QmlWindows windows(engine, QStringLiteral("Porvalis"), QStringLiteral("pearl"),
                                 [&] { return &fixture->model(); });
    QObject::connect(&windows, &porvalis::QmlWindows::failed, [](const QString& errors) {
        std::fprintf(stderr, "%s\n", qPrintable(errors));
        std::exit(1);
    });
    fixture.emplace(cards);
    // The menu bar, which the window draws from the menu commands, as the application gives them;
    // the commands outlive the window.
    const porvalis::MenuCommands commands(
        {[&]() -> porvalis::PorvalisModel& { return fixture->model(); }, [] {}, [] { return false; }});
    porvalis::MenuCommandsHandle menus(commands, kestrin::ui::MacCalls{});
    windows.setCommands(&menus);
    // The tray item, made before the main window shows, as the application's launch makes it; its
    // status menu waits for its first opening.
    porvalis::StatusController status(
        fixture->model(), porvalis::TrayPort::live(), engine, [] {}, [] {}, [&] { windows.awaitGraphics(); });
    // A shown main window loads the catalog again and scans the installed copies, as the
    // application's delegate does.
    QObject::connect(&windows, &porvalis::QmlWindows::mainShown,
                     [&] { fixture->model().loadCatalog(false, true); });
    // The window is shown at once; its first frame comes from the event loop, after this hook.
    windows.list().openMain();
    if (idle) {
        reportIdleMemory(*windows.main());
    } else {
        reportFrames(*windows.main(), since,
                     {{"cards", [](QQuickWindow& window) { return showsCard(*window.contentItem()); }},
                      {"state", [](QQuickWindow& window) { return showsCardState(*window.contentItem()); }}});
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
        reportFrames(*window, since, {{"frame", [](QQuickWindow&) { return true; }}});
    }
    window->show();
    return app.exec();
}

// One sample: a fresh process showing `kind`, in what it prints: each figure by its name
// (milliseconds or MiB).
std::map<std::string, double> sample(const std::filesystem::path& self, const std::string& kind) {
    platform::Process child(self, {"--window", kind});
    child.timeLimit = std::chrono::seconds(60);
    const auto since = Clock::now();
    child.arguments.push_back(std::to_string(since.time_since_epoch().count()));
    const auto result = child.run();
    if (!result.succeeded())
        throw std::runtime_error("the " + kind + " window did not show: " + result.output +
                                 result.errorOutput);
    std::map<std::string, double> figures;
    std::istringstream lines(result.output);
    std::string name;
    double value = 0;
    while (lines >> name >> value) figures[name] = value;
    return figures;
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
            bare.push_back(sample(self, "bare-idle").at("memory"));
            hub.push_back(sample(self, "main-idle").at("memory"));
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

    std::vector<double> cardsShown;
    std::vector<double> stateShown;
    std::vector<double> bare;
    const auto sampleMain = [&] {
        const auto figures = sample(self, "main");
        cardsShown.push_back(figures.at("cards"));
        stateShown.push_back(figures.at("state"));
    };
    for (int round = 0; round < rounds; ++round) {
        // Turns alternate which kind starts first, so neither always follows the other.
        if (round % 2 == 0) {
            sampleMain();
            bare.push_back(sample(self, "bare").at("frame"));
        } else {
            bare.push_back(sample(self, "bare").at("frame"));
            sampleMain();
        }
    }
    using porvalis::bench::quantile;
    printTimes("bare window, one text:", bare);
    printTimes("main window, 13 cards shown:", cardsShown);
    printTimes("main window, the cards' state:", stateShown);
    for (const auto& [label, times] :
         {std::pair{"cards", &cardsShown}, std::pair{"the cards' state", &stateShown}})
        std::printf(
            "main / bare first frame with %s (medians): %.3f (target <= 1.5), %.1f ms above the bare "
            "window\n",
            label, quantile(*times, 0.5) / quantile(bare, 0.5), quantile(*times, 0.5) - quantile(bare, 0.5));
    return 0;
}
