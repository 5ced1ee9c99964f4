// Draws every entry of a gallery (each a QML file in `entryDir`) in the light and the dark look
// on a window backdrop and saves it as <Entry>-light.png and <Entry>-dark.png in the folder given as
// the only argument. Fails when an entry does not load, draws a blank picture, or looks the same in
// both looks. Runs on a display server so that shader effects draw.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "KestrinUI/Tokens/DesktopLook.h"
#include "KestrinUI/tests/gallery/GalleryRun.h"
#include "tests/support/GraphicsDriver.h"

namespace {

const char* const host = R"(
import QtQuick
import KestrinUI

Window {
    property url entry
    readonly property bool failed: loader.status === Loader.Error
    width: Math.max(120, loader.width + 2 * Space.xxl)
    height: Math.max(80, loader.height + 2 * Space.xxl)
    visible: true
    color: Surface.windowBottom

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Surface.windowTop }
            GradientStop { position: 1; color: Surface.windowBottom }
        }
    }
    Loader {
        id: loader
        x: Space.xxl
        y: Space.xxl
        source: entry
    }
}
)";

bool waitForFrame(QQuickWindow* window) {
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&loop] { loop.exit(0); });
    timeout.start(10000);
    return loop.exec() == 0;
}

// One-shot animations that start on the first frames (a check drawing itself) end before the
// picture is taken; loops are caught wherever they stand.
void settle() {
    QEventLoop loop;
    QTimer::singleShot(800, &loop, &QEventLoop::quit);
    loop.exec();
}

bool isBlank(const QImage& image) {
    const auto first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first) return false;
        }
    }
    return true;
}

std::unique_ptr<QQuickWindow> show(QQmlEngine& engine, const QString& entryPath) {
    QQmlComponent component(&engine);
    component.setData(host, QUrl(QStringLiteral("gallery-host.qml")));
    std::unique_ptr<QObject> made(
        component.createWithInitialProperties({{"entry", QUrl::fromLocalFile(entryPath)}}));
    if (!made) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return nullptr;
    }
    return std::unique_ptr<QQuickWindow>(qobject_cast<QQuickWindow*>(made.release()));
}

}  // namespace

int runGallery(int argc, char** argv, const QString& entryDir,
               const std::function<void(QQmlEngine&)>& setup) {
    // One thread draws: each entry's window is made, drawn, grabbed and closed in turn.
    qputenv("QSG_RENDER_LOOP", "basic");
    QApplication app(argc, argv);
    // Text drawn as the hub's windows draw it.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    const auto shotDir = qEnvironmentVariable("PORVALIS_SCREENSHOTS");
    if (argc != 1 || shotDir.isEmpty()) {
        std::fprintf(stderr, "usage: PORVALIS_SCREENSHOTS=SHOT_DIR %s\n", argv[0]);
        return 2;
    }
    const QDir shots(shotDir);
    QDir().mkpath(shots.path());
    const QDir entries(entryDir);
    QQmlEngine engine;
    if (setup) setup(engine);
    auto* look = kestrin::ui::DesktopLook::instance();
    int failures = 0;

    for (const auto& file : entries.entryList({QStringLiteral("*.qml")}, QDir::Files, QDir::Name)) {
        const auto entry = file.chopped(4);
        QImage pictures[2];
        for (int dark = 0; dark < 2; ++dark) {
            look->setDarkOverride(dark == 1);
            auto window = show(engine, entries.filePath(file));
            if (!window || window->property("failed").toBool() || !waitForFrame(window.get())) {
                std::fprintf(stderr, "FAIL %s: does not load or draw\n", qPrintable(entry));
                ++failures;
                continue;
            }
            settle();
            pictures[dark] = window->grabWindow();
            const auto name = entry + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"));
            pictures[dark].save(shots.filePath(name));
            if (isBlank(pictures[dark])) {
                std::fprintf(stderr, "FAIL %s: blank\n", qPrintable(name));
                ++failures;
            } else {
                std::printf("saved %s\n", qPrintable(shots.filePath(name)));
            }
        }
        if (!pictures[0].isNull() && pictures[0] == pictures[1]) {
            std::fprintf(stderr, "FAIL %s: the same in the light and the dark look\n", qPrintable(entry));
            ++failures;
        }
    }
    support::keepGraphicsDriverLoaded();
    return failures == 0 ? 0 : 1;
}
