#include "Porvalis/App/QmlWindows.h"

#include <gmock/gmock.h>

#include <QtQml/qqmlextensionplugin.h>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "KestrinUI/Environment/Environment.h"
#include "KestrinUI/Windows/EscapeWindow.h"
#include "KestrinUI/Windows/GlassWindow.h"
#include "Porvalis/Model/tests/ModelFixture.h"

Q_IMPORT_QML_PLUGIN(PorvalisPlugin)
Q_IMPORT_QML_PLUGIN(KestrinUIPlugin)

namespace porvalis {
namespace {

using QmlWindowsSettings = test::ModelTest;

// The settings window is made once for the model and named as a main-capable window: closing it
// as the only window is the last window closing. Its content is made anew at each showing and
// opens on the tab last chosen.
TEST_F(QmlWindowsSettings, MadeOnceAndCountedAsMainCapable) {
    const auto model = makeModel();
    QQmlEngine engine;
    QmlWindows windows(engine, "Porvalis", "pearl", [&] { return model.get(); });
    QSignalSpy last(&windows, &QmlWindows::lastWindowClosed);

    windows.openSettings();
    auto* glass = windows.settings();
    ASSERT_NE(glass, nullptr);
    auto* window = glass->window();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(glass->content(), nullptr);
    EXPECT_EQ(glass->content()->property("model").value<QObject*>(), model.get());
    EXPECT_EQ(window->title(), "Porvalis Settings");
    EXPECT_EQ(window->objectName(), "settings");
    EXPECT_TRUE(QmlWindows::isMainCapable(*window));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(windows.list().mainVisible());
    EXPECT_EQ(kestrin::ui::Environment::of(window)->accent().name(), "pearl");

    auto* selection = glass->content()->property("selection").value<QObject*>();
    ASSERT_NE(selection, nullptr);
    selection->setProperty("tab", "about");
    EXPECT_EQ(stored("settings.tab"), "about");

    window->close();
    EXPECT_TRUE(last.count() == 1 || last.wait(5000));
    EXPECT_FALSE(windows.list().hasMain());

    windows.openSettings();
    EXPECT_EQ(windows.settings(), glass);
    EXPECT_EQ(glass->window(), window);
    EXPECT_TRUE(window->isVisible());
    ASSERT_NE(glass->content(), nullptr);
    EXPECT_EQ(glass->content()->property("selection").value<QObject*>(), selection);
    auto* shell = glass->content()->findChild<QQuickItem*>("settingsShell");
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->property("selection").toString(), "about");
}

// Before the model exists there is nothing to show.
TEST(QmlWindowsSettingsWithoutModel, ShowsNothing) {
    QQmlEngine engine;
    QmlWindows windows(engine, "Porvalis", "pearl", [] { return nullptr; });
    windows.openSettings();
    EXPECT_EQ(windows.settings(), nullptr);
}

}  // namespace
}  // namespace porvalis
