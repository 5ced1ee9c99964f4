/*
 * Presses the hub's keyboard shortcuts in real windows and checks what each does to one shared
 * model. A key goes from the focused window through the command handle to the commands, which
 * change the model's filter or detail, open the settings window or call the quit callback. The
 * handle is set before the main window opens.
 */
#include <gmock/gmock.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include "KestrinUI/Windows/EscapeWindow.h"
#include "KestrinUI/Windows/GlassWindow.h"
#include "Porvalis/App/MenuCommands.h"
#include "Porvalis/App/MenuCommandsHandle.h"
#include "Porvalis/App/QmlWindows.h"
#include "Porvalis/Model/tests/ModelFixture.h"

namespace porvalis {
namespace {

using MenuKeys = test::ModelTest;

// Keys go to the active window, so focus is requested and awaited first. A failed wait returns
// from this helper only; the calling test runs on.
void press(QWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, key, modifiers);
}

// The menu commands' keys reach the main window and the settings window as a user presses them,
// and the main window draws the kit's menu bar with the hub's menus, its Quit asking the hub.
TEST_F(MenuKeys, FireInTheMainAndSettingsWindows) {
    const std::string beta = "com.quellmark.kestrin.beta";
    shipped = [beta] { return test::catalogOf({beta}); };
    const auto model = makeModel();
    QQmlEngine engine;
    QmlWindows windows(engine, "Porvalis", "pearl", [&] { return model.get(); });
    const MenuCommands commands(
        {[&]() -> PorvalisModel& { return *model; }, [&] { windows.openSettings(); }, [] { return false; }});
    // Quit only counts here, so Ctrl+Q leaves the test running for the settings steps.
    int quits = 0;
    kestrin::ui::MacCalls calls;
    calls.quit = [&] { ++quits; };
    MenuCommandsHandle handle(commands, calls);
    windows.setCommands(&handle);

    windows.list().openMain();
    auto* main = windows.main();
    ASSERT_NE(main, nullptr);
    auto* bar = main->findChild<QQuickItem*>("menuBar");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->property("item").value<QObject*>(), nullptr);
    EXPECT_EQ(bar->property("item").value<QObject*>()->property("count").toInt(), 6)
        << "Porvalis, File, Edit, View, Window, Help";

    press(*main, Qt::Key_2);
    EXPECT_EQ(model->filter(), GridLogic::Filter::installed);
    model->setDetail(beta);
    handle.refresh();
    press(*main, Qt::Key_BracketLeft);
    EXPECT_EQ(model->detail(), std::nullopt);
    press(*main, Qt::Key_Q);
    EXPECT_EQ(quits, 1);

    press(*main, Qt::Key_Comma);
    ASSERT_NE(windows.settings(), nullptr);
    auto* settings = windows.settings()->window();
    ASSERT_TRUE(settings->isVisible());
    // The filter is still installed from Ctrl+2, so updates and then all are each a visible change
    // made from the settings window.
    press(*settings, Qt::Key_3);
    EXPECT_EQ(model->filter(), GridLogic::Filter::updates);
    press(*settings, Qt::Key_1);
    EXPECT_EQ(model->filter(), GridLogic::Filter::all);
}

}  // namespace
}  // namespace porvalis
