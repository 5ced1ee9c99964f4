#include <gmock/gmock.h>

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "KestrinUI/Panels/MenuWindow.h"
#include "KestrinUI/Windows/EscapeWindow.h"
#include "KestrinUI/Windows/FrameAutosave.h"
#include "KestrinUI/Windows/GlassWindow.h"
#include "KestrinUI/Windows/WindowActivation.h"
#include "KestrinUI/X11/X11Props.h"
#include "Porvalis/App/QmlWindows.h"
#include "Porvalis/Model/tests/ModelFixture.h"

// The hub's windows under a real window manager (openbox, with its focus-stealing prevention), as
// tests/support/with-openbox.sh runs them, driven with xdotool as a user would.
namespace porvalis {
namespace {

namespace X11Props = kestrin::ui::X11Props;

class UnderWindowManager : public test::ModelTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb") ||
            !X11Props::window(X11Props::root(), "_NET_SUPPORTING_WM_CHECK"))
            GTEST_SKIP() << "needs a window manager on a display server";
    }
    void TearDown() override {
        if (other.state() != QProcess::NotRunning) {
            other.kill();
            other.waitForFinished();
        }
    }

    // Another program's window over the whole screen, which the user has clicked.
    void coverWithAnotherProgram() {
        other.start("xlogo", {"-geometry", "1280x800+0+0"});
        ASSERT_TRUE(other.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto active = activeWindow();
                return active && !ours(*active);
            },
            10000))
            << "the other window takes the focus";
        xdotool({"mousemove", "640", "700", "click", "1"});
        covering = *activeWindow();
    }

    static std::optional<X11Props::Window> activeWindow() {
        return X11Props::window(X11Props::root(), "_NET_ACTIVE_WINDOW");
    }
    static bool ours(X11Props::Window window) {
        for (const auto* shown : QGuiApplication::topLevelWindows())
            if (shown->handle() && static_cast<X11Props::Window>(shown->winId()) == window) return true;
        return false;
    }
    // The managed windows from the bottom up.
    static std::vector<X11Props::Window> stacking() {
        auto* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        const auto cookie = xcb_get_property(
            c, 0, X11Props::root(), X11Props::atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0, 1024);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(c, cookie, nullptr), &std::free);
        if (!reply) return {};
        const auto* values = static_cast<const X11Props::Window*>(xcb_get_property_value(reply.get()));
        return {values, values + xcb_get_property_value_length(reply.get()) / 4};
    }
    // Whether `window` has the focus and stands above the other program's window.
    bool inFront(const QWindow& window) const {
        const auto id = static_cast<X11Props::Window>(window.winId());
        const auto order = stacking();
        const auto mine = std::find(order.begin(), order.end(), id);
        const auto theirs = std::find(order.begin(), order.end(), covering);
        return activeWindow() == id && mine != order.end() && theirs != order.end() && mine > theirs;
    }
    static void xdotool(const QStringList& arguments) {
        QProcess tool;
        tool.start("xdotool", arguments);
        ASSERT_TRUE(tool.waitForFinished(10000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }
    // A startup id as a second start of the program hands on: made now, after the user's click.
    static std::string secondStart() {
        return kestrin::ui::WindowActivation::token(kestrin::ui::WindowActivation::platformData({}))
            .toStdString();
    }

    // One run of the hub's windows: a model of its own and the main window, opened and active.
    struct Run {
        explicit Run(UnderWindowManager& test)
            : model(test.makeModel()), windows(engine, "Porvalis", "pearl", [this] { return model.get(); }) {
            windows.list().openMain();
            main = windows.main();
        }
        std::unique_ptr<PorvalisModel> model;
        QQmlEngine engine;
        QmlWindows windows;
        QQuickWindow* main = nullptr;
    };
    // The run's main window, once it has the focus.
    static QQuickWindow* activeMain(const Run& run) {
        if (run.main && QTest::qWaitFor([&] { return run.main->isActive(); }, 10000)) return run.main;
        ADD_FAILURE() << "the main window opens with the focus";
        return nullptr;
    }
    // Moves the window as the user would and waits until it has moved.
    static void moveTo(QWindow& window, QPoint to) {
        const auto placed = window.position();
        xdotool({"windowmove", QString::number(window.winId()), QString::number(to.x()),
                 QString::number(to.y())});
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.position() != placed; }, 10000));
    }

    QProcess other;
    X11Props::Window covering = 0;
};

// Reopening brings the main window forward with the focus over another program's window: when it
// is open but covered, and when it was closed with Ctrl+W while the settings window stays open, in
// which case it comes back where the user had moved it.
TEST_F(UnderWindowManager, ReopeningBringsTheMainWindowForward) {
    const auto model = makeModel();
    QQmlEngine engine;
    QmlWindows windows(engine, "Porvalis", "pearl", [&] { return model.get(); });
    const auto list = windows.list();
    list.openMain();
    auto* main = windows.main();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isActive(); }, 10000));

    {
        SCOPED_TRACE("open but covered");
        coverWithAnotherProgram();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isActive(); }, 10000));
        list.openMain();
        list.activate(secondStart());
        EXPECT_TRUE(QTest::qWaitFor([&] { return inFront(*main); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->isActive(); }, 10000));
    }

    SCOPED_TRACE("closed, the settings window open");
    const auto placed = main->position();
    xdotool({"windowmove", QString::number(main->winId()), "150", "90"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->position() != placed; }, 10000));
    const auto place = main->geometry();
    main->close();
    windows.openSettings();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.settings()->window()->isActive(); }, 10000));
    other.kill();
    other.waitForFinished();
    coverWithAnotherProgram();
    list.openMain();
    list.activate(secondStart());
    auto* made = windows.main();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return made->isExposed() && inFront(*made); }, 10000));
    EXPECT_EQ(made->geometry(), place);
}

// The main window opens where it stood at the last run: moved by the user, then the program quit
// (its windows gone) once the frame had stood still, or at once after the move, and started again.
TEST_F(UnderWindowManager, TheMainWindowOpensWhereTheLastRunLeftIt) {
    const struct {
        const char* name;
        QPoint to;
        bool settles;  // whether the frame stands still before the quit
    } cases[] = {
        {"quit after the frame settled", {150, 90}, true},
        {"quit at once after the move", {230, 160}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QRect stood;
        QPoint frameStood;
        {
            const Run run(*this);
            auto* main = activeMain(run);
            ASSERT_NE(main, nullptr);
            moveTo(*main, c.to);
            stood = main->geometry();
            frameStood = main->framePosition();
            if (c.settles) {
                scheduler->advance(kestrin::ui::FrameAutosave::settle);
                EXPECT_TRUE(context->defaults().string(context->bundleId(), "NSWindow Frame main"))
                    << "a relaunched copy finds the frame while this one runs";
            }
        }
        const Run run(*this);
        auto* main = activeMain(run);
        ASSERT_NE(main, nullptr);
        EXPECT_NEAR(main->x(), stood.x(), 2);
        EXPECT_NEAR(main->y(), stood.y(), 2);
        EXPECT_EQ(main->size(), stood.size());
        EXPECT_NEAR(main->framePosition().x(), frameStood.x(), 2);
        EXPECT_NEAR(main->framePosition().y(), frameStood.y(), 2);
    }
}

// A main window the user maximized reopens maximized at the next run, and unmaximizing it brings
// back the frame it had before it was maximized. Saved as main-window-reopened-maximized.png where
// PORVALIS_SCREENSHOTS names a folder.
TEST_F(UnderWindowManager, AMaximizedMainWindowReopensMaximizedOverItsFrameFromBefore) {
    const auto maximized = [](const QWindow& window, const QRect& normal) {
        return window.windowStates().testFlag(Qt::WindowMaximized) && window.width() > normal.width() &&
               window.height() > normal.height();
    };
    QRect normal;
    {
        const Run run(*this);
        auto* main = activeMain(run);
        ASSERT_NE(main, nullptr);
        moveTo(*main, {150, 90});
        normal = main->geometry();
        scheduler->advance(kestrin::ui::FrameAutosave::settle);
        main->showMaximized();
        ASSERT_TRUE(QTest::qWaitFor([&] { return maximized(*main, normal); }, 10000));
        scheduler->advance(kestrin::ui::FrameAutosave::settle);
    }
    const Run run(*this);
    auto* main = activeMain(run);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return maximized(*main, normal); }, 10000))
        << main->width() << "x" << main->height();
    QImage shown;
    QObject::connect(main, &QQuickWindow::frameSwapped, main, [&] {
        if (shown.isNull()) shown = main->screen()->grabWindow(0).toImage();
    });
    main->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isNull(); }, 10000));
    if (const auto folder = qEnvironmentVariable("PORVALIS_SCREENSHOTS"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        shown.save(folder + "/main-window-reopened-maximized.png");
    }

    main->showNormal();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !main->windowStates().testFlag(Qt::WindowMaximized) && main->size() == normal.size(); },
        10000))
        << main->width() << "x" << main->height();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return (main->position() - normal.topLeft()).manhattanLength() <= 4; }, 10000))
        << main->x() << "," << main->y();
}

// A frame kept from a screen that is gone is not used: the window manager places the window, on the
// screen.
TEST_F(UnderWindowManager, AFrameOffEveryScreenIsLeftToTheWindowManager) {
    context->defaults().set(context->bundleId(), "NSWindow Frame main", "4000 3000 900 640");
    const Run run(*this);
    auto* main = activeMain(run);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->screen()->availableGeometry().contains(main->geometry().center()))
        << main->x() << "," << main->y();
}

// The settings window has no title bar: a press anywhere its controls leave free drags it, as a
// title bar would.
TEST_F(UnderWindowManager, TheSettingsWindowMovesWhenDragged) {
    const auto model = makeModel();
    QQmlEngine engine;
    QmlWindows windows(engine, "Porvalis", "pearl", [&] { return model.get(); });
    windows.openSettings();
    auto* window = windows.settings()->window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isActive(); }, 10000));
    auto* content = windows.settings()->content();
    ASSERT_NE(content, nullptr);

    const struct {
        const char* name;
        QPointF at;  // in the window
    } cases[] = {
        {"the header beside the name", {320, 24}},
        {"the margin beside the cards", {8, 200}},
        {"below the last card", {320, window->height() - 8.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = window->position();
        const auto start = window->mapToGlobal(c.at.toPoint());
        xdotool({"mousemove", QString::number(start.x()), QString::number(start.y()), "mousedown", "1"});
        xdotool({"mousemove_relative", "--", "20", "10", "mousemove_relative", "--", "40", "30"});
        xdotool({"mouseup", "1"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->position() == before + QPoint(60, 40); }, 10000))
            << window->position().x() - before.x() << "," << window->position().y() - before.y();
    }
}

// The tray's panel is a popup menu that task bars, pagers and Alt+Tab leave out, at every showing.
TEST_F(UnderWindowManager, TheTrayPanelIsLeftOutOfWindowLists) {
    kestrin::ui::MenuWindow panel;
    panel.resize(300, 200);
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        const auto id = static_cast<X11Props::Window>(panel.winId());
        X11Props::sync();
        EXPECT_THAT(X11Props::atoms(id, "_NET_WM_WINDOW_TYPE"),
                    testing::ElementsAre(X11Props::atom("_NET_WM_WINDOW_TYPE_POPUP_MENU")));
        EXPECT_THAT(X11Props::atoms(id, "_NET_WM_STATE"),
                    testing::IsSupersetOf({X11Props::atom("_NET_WM_STATE_SKIP_TASKBAR"),
                                           X11Props::atom("_NET_WM_STATE_SKIP_PAGER")}));
        panel.hide();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isExposed(); }, 5000));
    }
}

}  // namespace
}  // namespace porvalis
