#include <gmock/gmock.h>

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <optional>

#include "KestrinKit/Colors/Palette.h"
#include "Porvalis/App/QmlWindows.h"
#include "Porvalis/Model/tests/ModelFixture.h"
#include "tests/support/ServerPixel.h"

// The main window at start on a display, with a desktop portal (PORVALIS_FAKE_PORTAL) answering the
// look PORVALIS_PORTAL_LOOK ("dark" or "light"): from the moment it maps, before its first frame,
// and in that frame it is in the desktop's look, never the palette's first. Runs in a process and on
// a session bus of its own, where the portal has the bus name before the look is first asked for.
// The first frame is saved where PORVALIS_SCREENSHOTS names a folder.
namespace porvalis {
namespace {

using MainWindowLook = test::ModelTest;

double meanLightness(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) sum += image.pixelColor(x, y).lightnessF();
    return sum / ((image.height() + 3) / 4 * ((image.width() + 3) / 4));
}

TEST_F(MainWindowLook, TheFirstFrameHasTheDesktopsLook) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs a display server";
    const auto look = qEnvironmentVariable("PORVALIS_PORTAL_LOOK");
    ASSERT_TRUE(look == "dark" || look == "light") << look.toStdString();
    const bool dark = look == "dark";
    QProcess portal;
    portal.start(qEnvironmentVariable("PORVALIS_FAKE_PORTAL"), {look});
    ASSERT_TRUE(portal.waitForReadyRead(10000)) << portal.errorString().toStdString();
    ASSERT_TRUE(portal.readAllStandardOutput().contains("ready"));

    const auto top = QColor(QRgb((dark ? kestrin::Palette::dark() : kestrin::Palette::light()).windowTop));
    const auto model = makeModel();
    QQmlEngine engine;
    QmlWindows windows(engine, "Porvalis", "pearl", [&] { return model.get(); });
    windows.list().openMain();
    auto* main = windows.main();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->isVisible());
    EXPECT_EQ(main->color(), top) << "the colour the server paints when it maps the window";

    std::optional<std::uint32_t> beforeFirstFrame;
    QImage firstFrame;
    QObject::connect(main, &QQuickWindow::afterAnimating, main, [&] {
        if (!beforeFirstFrame) beforeFirstFrame = support::serverPixel(*main, {main->width() / 2, 40});
    });
    QObject::connect(main, &QQuickWindow::frameSwapped, main, [&] {
        if (firstFrame.isNull()) firstFrame = main->screen()->grabWindow(main->winId()).toImage();
    });
    // Wide: under a sanitizer on a loaded machine the first frame can take many seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !firstFrame.isNull(); }, 60000));
    EXPECT_EQ(*beforeFirstFrame, top.rgb() & 0xFFFFFFu);
    const auto lightness = meanLightness(firstFrame);
    EXPECT_TRUE(dark ? lightness < 0.4 : lightness > 0.6) << lightness;
    if (const auto folder = qEnvironmentVariable("PORVALIS_SCREENSHOTS"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        firstFrame.save(folder + "/main-window-first-frame-" + look + ".png");
    }
    portal.kill();
    portal.waitForFinished();
}

}  // namespace
}  // namespace porvalis
