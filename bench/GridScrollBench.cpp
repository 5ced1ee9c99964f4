// The card grid of 500 cards, telling their state, scrolled at a steady speed, against a bare window
// scrolling 500 plain rectangles at the same speed in the same run: the intervals between swapped frames
// while each scrolls, the bare window's median interval being the reference. An interval of twice the
// reference or more is a dropped frame. Needs a display server: see bench/README.md.
#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QEventLoop>
#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "bench/HubFixture.h"
#include "bench/Quantile.h"

Q_IMPORT_QML_PLUGIN(PorvalisPlugin)
Q_IMPORT_QML_PLUGIN(KestrinUIPlugin)

namespace {

using Clock = std::chrono::steady_clock;

constexpr int cards = 500;
constexpr int defaultRounds = 2;
// A brisk wheel scroll, held for at most five seconds.
constexpr double pixelsPerSecond = 1200;
constexpr double longestScroll = 5;

// Rows as tall as a card's, three to a row as the grid lays them at this width.
constexpr std::string_view bareWindow = R"(
import QtQuick
import QtQuick.Window
Window {
    required property QtObject model
    width: 940
    height: 660
    GridView {
        anchors.fill: parent
        cellWidth: width / 3
        cellHeight: 170
        model: 500
        delegate: Rectangle { width: 290; height: 154; color: "#c8cdd8" }
    }
}
)";

constexpr std::string_view gridWindow = R"(
import QtQuick
import QtQuick.Window
import KestrinUI
import Porvalis
Window {
    id: window
    required property PorvalisModel model
    width: 940
    height: 660
    Environment.accent: Accent.forPair("pearl")
    Backdrop { anchors.fill: parent }
    GridArea { anchors.fill: parent; focus: true; model: window.model }
}
)";

void wait(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

// The flickable of the window with the tallest content: the one that scrolls the cards.
QQuickItem* scroller(QQuickItem* item) {
    QQuickItem* best = item->inherits("QQuickFlickable") ? item : nullptr;
    for (auto* child : item->childItems()) {
        auto* found = scroller(child);
        if (found && (!best || found->property("contentHeight").toDouble() >
                                   best->property("contentHeight").toDouble()))
            best = found;
    }
    return best;
}

// The times of the frames the window swaps while recording, from its render thread.
class FrameTimes {
public:
    explicit FrameTimes(QQuickWindow& window) {
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window,
            [this] {
                const std::lock_guard lock(mutex_);
                ++count_;
                if (recording_) times_.push_back(Clock::now());
            },
            Qt::DirectConnection);
    }
    int count() const {
        const std::lock_guard lock(mutex_);
        return count_;
    }
    void record(bool on) {
        const std::lock_guard lock(mutex_);
        recording_ = on;
    }
    std::vector<double> intervals() const {
        const std::lock_guard lock(mutex_);
        std::vector<double> milliseconds;
        for (std::size_t i = 1; i < times_.size(); ++i)
            milliseconds.push_back(
                std::chrono::duration<double, std::milli>(times_[i] - times_[i - 1]).count());
        return milliseconds;
    }

private:
    mutable std::mutex mutex_;
    int count_ = 0;
    bool recording_ = false;
    std::vector<Clock::time_point> times_;
};

// Shows the window of `qml` over `model`, scrolls it down at the steady speed and gives the frame
// intervals in milliseconds.
std::vector<double> scroll(QQmlEngine& engine, std::string_view qml, QObject* model) {
    QQmlComponent component(&engine);
    component.setData(QByteArray(qml.data(), static_cast<qsizetype>(qml.size())), QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(
        component.createWithInitialProperties({{"model", QVariant::fromValue(model)}})));
    if (!window) throw std::runtime_error(component.errorString().toStdString());
    FrameTimes frames(*window);
    window->show();
    // Shown, laid out and idle before the scroll starts.
    for (int i = 0; i < 100 && frames.count() == 0; ++i) wait(std::chrono::milliseconds(50));
    if (frames.count() == 0) throw std::runtime_error("the window showed no frame");
    wait(std::chrono::milliseconds(500));

    auto* flickable = scroller(window->contentItem());
    if (!flickable) throw std::runtime_error("the window has nothing that scrolls");
    const double start = flickable->property("contentY").toDouble();
    const double room = flickable->property("contentHeight").toDouble() - flickable->height();
    const double distance = std::min(room, pixelsPerSecond * longestScroll);
    if (distance < pixelsPerSecond) throw std::runtime_error("too little to scroll");

    QPropertyAnimation animation(flickable, "contentY");
    animation.setStartValue(start);
    animation.setEndValue(start + distance);
    animation.setDuration(static_cast<int>(distance / pixelsPerSecond * 1000));
    QEventLoop loop;
    QObject::connect(&animation, &QPropertyAnimation::finished, &loop, &QEventLoop::quit);
    frames.record(true);
    animation.start();
    loop.exec();
    frames.record(false);
    // Deleted once hidden and idle: Qt warns of stopping the animation driver twice otherwise.
    window->hide();
    wait(std::chrono::milliseconds(100));
    return frames.intervals();
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "GridScrollBench needs a display server; see bench/README.md\n");
        return 2;
    }
    // Real windows only: an offscreen platform would time no swaps at all.
    ::unsetenv("QT_QPA_PLATFORM");
    const int rounds = argc > 1 ? std::atoi(argv[1]) : defaultRounds;
    QApplication app(argc, argv);
    porvalis::bench::HubFixture fixture(cards);
    // The cards scrolled tell their state, as they do once the installed copies are scanned.
    for (int i = 0; i < 200 && !fixture.model().scanned(); ++i) wait(std::chrono::milliseconds(50));
    if (!fixture.model().scanned()) {
        std::fprintf(stderr, "the installed copies were not scanned\n");
        return 1;
    }
    QQmlEngine engine;

    std::vector<double> bare;
    std::vector<double> grid;
    for (int round = 0; round < rounds; ++round) {
        for (const double interval : scroll(engine, bareWindow, &fixture.model())) bare.push_back(interval);
        for (const double interval : scroll(engine, gridWindow, &fixture.model())) grid.push_back(interval);
    }

    using porvalis::bench::quantile;
    const double reference = quantile(bare, 0.5);
    const auto dropped =
        std::count_if(grid.begin(), grid.end(), [&](double i) { return i >= 2 * reference; });
    std::printf(
        "bare window, 500 rectangles: median %.2f ms, 99th percentile %.2f ms, worst %.2f ms (%zu frames)\n",
        reference, quantile(bare, 0.99), quantile(bare, 1), bare.size());
    std::printf(
        "card grid, 500 cards:        median %.2f ms, 99th percentile %.2f ms, worst %.2f ms (%zu frames)\n",
        quantile(grid, 0.5), quantile(grid, 0.99), quantile(grid, 1), grid.size());
    std::printf("grid frames of twice the reference or more (dropped): %td\n", dropped);
    std::printf("grid 99th-percentile interval / reference: %.3f\n", quantile(grid, 0.99) / reference);
    std::printf("grid worst interval / reference: %.3f (target < 2)\n", quantile(grid, 1) / reference);
    return 0;
}
