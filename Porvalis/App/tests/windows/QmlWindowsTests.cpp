#include "Porvalis/App/QmlWindows.h"

#include <gmock/gmock.h>

#include <QtQml/qqmlextensionplugin.h>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "KestrinUI/Windows/EscapeWindow.h"
#include "KestrinUI/Windows/GlassWindow.h"
#include "tests/support/ScratchHome.h"

Q_IMPORT_QML_PLUGIN(PorvalisPlugin)
Q_IMPORT_QML_PLUGIN(KestrinUIPlugin)

namespace porvalis {
namespace {

// The settings window is made once, named as a main-capable window, and told like one at each
// showing; closing it as the only window is the last window closing.
TEST(QmlWindowsSettings, MadeOnceAndCountedAsMainCapable) {
    QQmlEngine engine;
    QmlWindows windows(engine, "Porvalis", "pearl", [] { return nullptr; });
    QSignalSpy shown(&windows, &QmlWindows::mainCapableShown);
    QSignalSpy last(&windows, &QmlWindows::lastWindowClosed);

    windows.openSettings();
    auto* glass = windows.settings();
    ASSERT_NE(glass, nullptr);
    auto* window = glass->window();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(glass->content(), nullptr);
    EXPECT_EQ(glass->content()->property("productName").toString(), "Porvalis");
    EXPECT_EQ(window->objectName(), "settings");
    EXPECT_TRUE(QmlWindows::isMainCapable(*window));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(windows.list().mainVisible());
    EXPECT_EQ(shown.count(), 1);

    window->close();
    EXPECT_TRUE(last.count() == 1 || last.wait(5000));
    EXPECT_FALSE(windows.list().hasMain());

    windows.openSettings();
    EXPECT_EQ(windows.settings(), glass);
    EXPECT_EQ(glass->window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shown.count(), 2);
    ASSERT_NE(glass->content(), nullptr);
    EXPECT_EQ(glass->content()->property("productName").toString(), "Porvalis");
}

}  // namespace
}  // namespace porvalis

int main(int argc, char** argv) {
    const support::ScratchHome home;
    QGuiApplication application(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
