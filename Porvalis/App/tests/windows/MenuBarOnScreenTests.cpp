#include <gmock/gmock.h>

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "KestrinKit/Colors/Palette.h"
#include "KestrinUI/Controls/UnbrokenPaths.h"
#include "KestrinUI/Services/OpenNotices.h"
#include "KestrinUI/Tokens/DesktopLook.h"
#include "KestrinUI/Windows/WindowActivation.h"
#include "Porvalis/App/MenuCommands.h"
#include "Porvalis/App/MenuCommandsHandle.h"
#include "Porvalis/App/QmlWindows.h"
#include "Porvalis/Model/tests/ModelFixture.h"
#include "Porvalis/Pieces/PorvalisMark.h"
#include "tests/support/ServerPixel.h"

// The main window on a display server. Before its first frame it shows its backdrop's colour, and
// its first frame shows the start catalog's cards. Its menu bar, opened with the mouse as a user
// does: every menu drops with its entries, and the File menu (disabled entries, shortcuts) is saved
// light and dark where PORVALIS_SCREENSHOTS names a folder; likewise the notice of a link nothing
// opened. After a restart with an app running, every card's controls stand where they belong.
namespace porvalis {
namespace {

// How long a wait for what the display server tells (a window exposed or made active, a frame
// drawn, a menu's transition run) may take: seconds on a loaded machine. The bound only ends a
// failing run.
constexpr int displayWait = 20000;

class MenuBarOnScreen : public test::ModelTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs a display server";
    }
    void TearDown() override { kestrin::ui::DesktopLook::instance()->setDarkOverride({}); }
};

QQuickItem* itemAt(QObject* container, int index) {
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(container, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
    return item;
}

// The bar makes its menus as its own children.
QObject* menuTitled(QObject* bar, const QString& title) {
    for (auto* child : bar->children())
        if (child->inherits("QQuickMenu") && child->property("title").toString() == title) return child;
    return nullptr;
}

// Grabs the window in the light and then the dark look, saving `crop` of each as <name>-light.png
// and <name>-dark.png where PORVALIS_SCREENSHOTS names a folder.
void saveLooks(QQuickWindow& window, const QString& name, const QRect& crop) {
    const auto folder = qEnvironmentVariable("PORVALIS_SCREENSHOTS");
    for (const bool dark : {false, true}) {
        kestrin::ui::DesktopLook::instance()->setDarkOverride(dark);
        QTest::qWait(100);
        const auto image = window.grabWindow();
        ASSERT_FALSE(image.isNull());
        if (folder.isEmpty()) continue;
        QDir().mkpath(folder);
        image.copy(crop.isNull() ? image.rect() : crop)
            .save(folder + "/" + name + (dark ? "-dark.png" : "-light.png"));
    }
    kestrin::ui::DesktopLook::instance()->setDarkOverride({});
}

void click(QQuickWindow& window, const QQuickItem& item) {
    const auto centre = item.mapToScene(QPointF(item.width() / 2, item.height() / 2)).toPoint();
    QTest::mouseMove(&window, centre);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
}

// Whether `menu` opens and the window then draws a frame. The bar makes a menu's entries as it opens
// and its list takes them in only when the window lays out before its next frame: until then a
// click on an entry goes to the list, and an entry's place is not where it shows.
bool openedAndDrawn(QQuickWindow& window, QObject* menu) {
    if (!QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, displayWait)) return false;
    bool drawn = false;
    // The render thread swaps the frames: its calls come queued, and any still on their way go with
    // `watch`, before `drawn` does.
    const QObject watch;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &watch, [&] { drawn = true; });
    window.update();
    return QTest::qWaitFor([&] { return drawn; }, displayWait);
}

// The hub's main window with the application's menu commands. The commands are made before the
// windows and go after them, so the bar never reads commands that are gone.
struct HubWindow {
    explicit HubWindow(PorvalisModel& model)
        : commands({[&model]() -> PorvalisModel& { return model; }, [] {}, [] { return false; }}),
          handle(commands, kestrin::ui::MacCalls{}),
          windows(engine, "Porvalis", "pearl", [&model] { return &model; }) {
        windows.setCommands(&handle);
        windows.list().openMain();
    }
    const MenuCommands commands;
    MenuCommandsHandle handle;
    QQmlEngine engine;
    QmlWindows windows;
};

// The number of `menu`'s entries drawn in the window, each within it below the bar.
int entriesShown(const QQuickWindow& window, QObject* menu, const QQuickItem& bar) {
    int shown = 0;
    for (int j = 0; j < menu->property("count").toInt(); ++j) {
        auto* entry = itemAt(menu, j);
        if (!entry || !entry->isVisible() || entry->height() <= 1) continue;
        const auto place = entry->mapToScene(QPointF(0, 0));
        EXPECT_GE(place.y(), bar.height() - 1);
        EXPECT_LE(place.y() + entry->height(), window.height());
        ++shown;
    }
    return shown;
}

// How opaque `item` is drawn, its ancestors' opacity included.
qreal drawnOpacity(const QQuickItem& item) {
    qreal opacity = 1;
    for (const auto* at = &item; at; at = at->parentItem()) opacity *= at->isVisible() ? at->opacity() : 0;
    return opacity;
}

// The item named `name` in the visual tree under `root` (view delegates have no object parent).
const QQuickItem* itemNamed(const QQuickItem* root, const QString& name) {
    if (root->objectName() == name) return root;
    for (const auto* child : root->childItems())
        if (const auto* found = itemNamed(child, name)) return found;
    return nullptr;
}

// Every card tile the list shows under `root`, by card id, with how opaque it is drawn.
std::map<std::string, qreal> tilesInView(const QQuickItem& root) {
    std::map<std::string, qreal> tiles;
    const auto* list = itemNamed(&root, "cardRows");
    if (!list) return tiles;
    const auto view = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    const std::function<void(const QQuickItem&)> visit = [&](const QQuickItem& item) {
        const auto name = item.objectName();
        if (name.startsWith("tile-") && item.isVisible() &&
            item.mapRectToScene(QRectF(0, 0, item.width(), item.height())).intersects(view))
            tiles[name.mid(5).toStdString()] = drawnOpacity(item);
        for (const auto* child : item.childItems()) visit(*child);
    };
    visit(*list);
    return tiles;
}

// Everything the first frame draws of the cards and the header's line is whole, and every card in
// view once the window has settled was in that frame: no card, row or line comes in on a later frame.
TEST_F(MenuBarOnScreen, TheFirstFrameShowsTheCards) {
    std::vector<std::string> ids;
    for (int i = 0; i < 20; ++i) ids.push_back("com.quellmark.kestrin.card" + std::to_string(i));
    shipped = [ids] { return test::catalogOf(ids); };
    const auto model = makeModel();
    // A started hub has scanned its copies before its header tells how many are installed.
    model->rescan();
    settle();
    QQmlEngine engine;
    QmlWindows windows(engine, "Porvalis", "pearl", [&] { return model.get(); });
    windows.list().openMain();
    auto* main = windows.main();
    ASSERT_NE(main, nullptr);
    // Read on the interface thread just before the first frame takes the scene over.
    std::optional<std::map<std::string, qreal>> first;
    std::optional<qreal> line;
    QObject::connect(main, &QQuickWindow::afterAnimating, main, [&] {
        if (first) return;
        first = tilesInView(*main->contentItem());
        if (const auto* header = itemNamed(main->contentItem(), "headerLine"))
            if (const auto* text = itemNamed(header, "fadingTextCurrent"))
                if (text->property("text").toString() == "No apps installed yet.") line = drawnOpacity(*text);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.has_value(); }, displayWait));
    EXPECT_EQ(line, 1.0);
    // Settled: ten more frames drawn (asked for, as a still window draws none) and every card in
    // view whole, so any card made after the first frame has been made and has arrived.
    int frames = 0;
    QObject::connect(main, &QQuickWindow::frameSwapped, main, [&] {
        if (++frames < 10) main->update();
    });
    main->update();
    std::map<std::string, qreal> settled;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settled = tilesInView(*main->contentItem());
            return frames >= 10 &&
                   std::ranges::all_of(settled, [](const auto& tile) { return tile.second == 1.0; });
        },
        30000))
        << frames << " frames";
    std::set<qreal> rows;
    for (const auto& [id, opacity] : settled) {
        SCOPED_TRACE(id);
        EXPECT_EQ(opacity, 1.0);
        if (const auto* tile = itemNamed(main->contentItem(), QString::fromStdString("tile-" + id)))
            rows.insert(tile->mapToScene(QPointF(0, 0)).y());
    }
    ASSERT_GE(rows.size(), 3u) << "the window shows three rows of cards";
    auto whole = settled;
    for (auto& [id, opacity] : whole) opacity = 1.0;
    EXPECT_EQ(*first, whole);
}

// The hub started again while an app it installed kept running: its window opens before the first
// scan lands, as a launch's does, and the scan finds the copy and that it runs while the window
// makes its cards. The card shows its More button at its left and its Open at its right, as every
// installed card does.
TEST_F(MenuBarOnScreen, ACardAfterARestartWithItsAppRunningShowsItsControls) {
    const std::vector<std::string> ids{"com.quellmark.kestrin.orvey", "com.quellmark.kestrin.velvik",
                                       "com.quellmark.kestrin.torsel", "com.quellmark.kestrin.pinnard"};
    // Orvey runs in the menu bar, as the shipped catalog has it: its card says so on two lines.
    shipped = [ids] {
        auto catalog = test::catalogOf(ids);
        catalog.apps.front().menuBar = true;
        return catalog;
    };
    for (const auto& id : ids) install(id);
    system.isRunning = [&](const std::string& id, const std::filesystem::path&) { return id == ids.front(); };
    // Where the last run's window stood: wider, so the cards take four columns, not three.
    store("NSWindow Frame main", "60 40 1200 700");
    const auto model = makeModel();
    QQmlEngine engine;
    QmlWindows windows(engine, "Porvalis", "pearl", [&] { return model.get(); });
    model->rescan();
    windows.list().openMain();
    auto* main = windows.main();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, displayWait));
    settle();
    const QQuickItem* tile = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            tile = itemNamed(main->contentItem(), "tile-com.quellmark.kestrin.orvey");
            const auto* state = tile ? itemNamed(tile, "tileState") : nullptr;
            return state && state->property("text").toString().contains("Running in your menu bar") &&
                   itemNamed(tile, "more") != nullptr;
        },
        displayWait));
    // Laid out as the window draws: a few frames more.
    int frames = 0;
    QObject::connect(main, &QQuickWindow::frameSwapped, main, [&] {
        if (++frames < 5) main->update();
    });
    main->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames >= 5; }, displayWait));
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        const auto* card = itemNamed(main->contentItem(), QString::fromStdString("tile-" + id));
        ASSERT_NE(card, nullptr);
        const auto* more = itemNamed(card, "more");
        const auto* control = itemNamed(card, "tileControl");
        ASSERT_NE(more, nullptr);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(more->isVisible());
        EXPECT_GT(more->width(), 0);
        const auto moreLeft = more->mapToItem(card, QPointF(0, 0)).x();
        const auto controlRight = control->mapToItem(card, QPointF(control->width(), 0)).x();
        EXPECT_LT(moreLeft + more->width(), card->width() / 2) << "More at the card's left";
        EXPECT_GT(control->mapToItem(card, QPointF(0, 0)).x(), card->width() / 2)
            << "Open at the card's right";
        EXPECT_NEAR(card->width() - controlRight, moreLeft, 1) << "as far from either edge";
    }
}

// Before its first frame is drawn the window is its backdrop's top colour in either look, not black:
// the window's own colour, which the display server paints from the moment it maps the window.
TEST_F(MenuBarOnScreen, TheWindowIsItsBackdropBeforeItsFirstFrame) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        kestrin::ui::DesktopLook::instance()->setDarkOverride(dark);
        const auto top = (dark ? kestrin::Palette::dark() : kestrin::Palette::light()).windowTop;
        const auto model = makeModel();
        QQmlEngine engine;
        QmlWindows windows(engine, "Porvalis", "pearl", [&] { return model.get(); });
        windows.list().openMain();
        auto* main = windows.main();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->color(), QColor(QRgb(top)));
        std::optional<std::uint32_t> first;
        QObject::connect(main, &QQuickWindow::afterAnimating, main, [&] {
            if (!first) first = support::serverPixel(*main, {main->width() / 2, main->height() / 2});
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return first.has_value(); }, displayWait));
        EXPECT_EQ(*first, top);
    }
}

TEST_F(MenuBarOnScreen, TheFileMenuDropsWithItsEntries) {
    shipped = [] { return test::catalogOf({"com.quellmark.kestrin.beta", "com.quellmark.kestrin.tally"}); };
    const auto model = makeModel();
    HubWindow hub(*model);
    auto* main = hub.windows.main();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, displayWait));
    auto* loader = main->findChild<QQuickItem*>("menuBar");
    ASSERT_NE(loader, nullptr);
    auto* bar = loader->property("item").value<QQuickItem*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->height(), 28);

    const QStringList titles{"Porvalis", "File", "Edit", "View", "Window", "Help"};
    ASSERT_EQ(bar->property("count").toInt(), titles.size());
    // The kit's own tests open every menu; here the File menu, with the hub's entries.
    auto* title = itemAt(bar, 1);
    ASSERT_NE(title, nullptr);
    click(*main, *title);
    auto* menu = menuTitled(bar, "File");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(openedAndDrawn(*main, menu));
    EXPECT_GT(entriesShown(*main, menu, *bar), 0);
    saveLooks(*main, "menu-file", QRect(0, 0, 520, 300));
    QMetaObject::invokeMethod(menu, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, displayWait));
}

// A menu closed by Escape (the pointer still on its title) or by a click beside it leaves no title
// lit once the pointer has left the bar, and the next click on another title opens that menu with
// its entries: no click is lost to a menu the bar still thought open.
TEST_F(MenuBarOnScreen, AMenuClosedWithoutTheBarLeavesTheNextClickToOpen) {
    const auto model = makeModel();
    HubWindow hub(*model);
    auto* main = hub.windows.main();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, displayWait));
    // Keys go to the active window's open menu.
    main->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main, displayWait));
    auto* loader = main->findChild<QQuickItem*>("menuBar");
    ASSERT_NE(loader, nullptr);
    auto* bar = loader->property("item").value<QQuickItem*>();
    ASSERT_NE(bar, nullptr);
    const auto away = QPoint(main->width() / 2, main->height() - 20);
    const auto barEnd = QPoint(int(bar->width()) - 10, int(bar->height()) / 2);

    const struct {
        const char* name;
        std::function<void()> close;
        QString first, next;
    } cases[] = {
        {"Escape", [&] { QTest::keyClick(main, Qt::Key_Escape); }, "File", "Edit"},
        {"a click beside the menu", [&] { QTest::mouseClick(main, Qt::LeftButton, {}, barEnd); }, "Edit",
         "Window"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem* firstTitle = nullptr;
        QQuickItem* nextTitle = nullptr;
        for (int i = 0; i < bar->property("count").toInt(); ++i) {
            auto* title = itemAt(bar, i);
            if (title->property("text") == c.first) firstTitle = title;
            if (title->property("text") == c.next) nextTitle = title;
        }
        ASSERT_TRUE(firstTitle && nextTitle);
        auto* first = menuTitled(bar, c.first);
        auto* next = menuTitled(bar, c.next);
        ASSERT_TRUE(first && next);

        click(*main, *firstTitle);
        ASSERT_TRUE(QTest::qWaitFor([&] { return first->property("opened").toBool(); }, displayWait));
        c.close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !first->property("visible").toBool(); }, displayWait));
        QTest::mouseMove(main, away);
        for (int i = 0; i < bar->property("count").toInt(); ++i) {
            SCOPED_TRACE(itemAt(bar, i)->property("text").toString().toStdString());
            EXPECT_FALSE(itemAt(bar, i)->property("highlighted").toBool());
        }

        click(*main, *nextTitle);
        EXPECT_TRUE(openedAndDrawn(*main, next));
        EXPECT_GT(entriesShown(*main, next, *bar), 0);
        QTest::keyClick(main, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !next->property("visible").toBool(); }, displayWait));
        QTest::mouseMove(main, away);
    }
}

// The application menu opens with About, which shows the standard about panel with the hub's icon,
// name, version and build and the maker's copyright, saved light and dark.
TEST_F(MenuBarOnScreen, AboutShowsTheStandardPanel) {
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(PorvalisMark::image(256))));
    context = kestrin::ui::AppContext::make(
        test::hubBundleId, kestrin::AccentPair::orvey(),
        kestrin::OwnerConfig(platform::PropertyList::Dictionary{
            {"CFBundleName", platform::PropertyList{std::string("Porvalis")}},
            {"NSHumanReadableCopyright", platform::PropertyList{std::string("© Quellmark")}}}),
        {"Porvalis", "--state-dir", (folders.work() / "state").string()}, true);
    const auto model = makeModel();
    HubWindow hub(*model);
    auto* main = hub.windows.main();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, displayWait));
    auto* bar = main->findChild<QQuickItem*>("menuBar")->property("item").value<QQuickItem*>();
    ASSERT_NE(bar, nullptr);
    click(*main, *itemAt(bar, 0));
    auto* menu = menuTitled(bar, "Porvalis");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(openedAndDrawn(*main, menu));
    auto* about = itemAt(menu, 0);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->property("text").toString(), "About Porvalis");
    // The click's release triggers the entry, which makes and shows the panel; the display server
    // then tells that it is exposed.
    click(*main, *about);
    auto* panel = bar->property("aboutPanel").value<QQuickWindow*>();
    ASSERT_NE(panel, nullptr) << "the click made no panel";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, displayWait));
    EXPECT_EQ(panel->title(), "About Porvalis");
    // Items declared in a window's QML are the window's QObject children, not its content item's.
    const auto* version = panel->findChild<QQuickItem*>("version");
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(version->property("text").toString().startsWith("Version "));
    const auto* copyright = panel->findChild<QQuickItem*>("copyright");
    ASSERT_NE(copyright, nullptr);
    EXPECT_EQ(copyright->property("text").toString(), "© Quellmark");
    saveLooks(*panel, "about-panel", {});
    panel->close();
}

// A link the live calls could not open is told in the main window, over its content.
TEST_F(MenuBarOnScreen, TheMainWindowTellsWhenNothingOpenedALink) {
    const auto model = makeModel();
    QQmlEngine engine;
    QmlWindows windows(engine, "Porvalis", "pearl", [&] { return model.get(); });
    windows.list().openMain();
    auto* main = windows.main();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, displayWait));
    auto* notice = main->findChild<QQuickItem*>("openNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible());

    kestrin::ui::OpenNotices::instance().report("https://quellmark.example/porvalis/", main);
    EXPECT_TRUE(notice->isVisible());
    const auto bottom = notice->mapToScene(QPointF(0, notice->height())).y();
    EXPECT_LE(bottom, main->height());
    saveLooks(*main, "open-notice", {});
    kestrin::ui::OpenNotices::instance().dismiss();
    EXPECT_FALSE(notice->isVisible());
}

// A refused open is told in the main window with the folder's path on one line where it fits, and
// a longer path broken only after a "/" that ends a name, never at a hyphen.
TEST_F(MenuBarOnScreen, ARefusalBreaksTheFoldersPathOnlyBetweenNames) {
    const auto model = makeModel();
    QQmlEngine engine;
    QmlWindows windows(engine, "Porvalis", "pearl", [&] { return model.get(); });
    windows.list().openMain();
    auto* main = windows.main();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, displayWait));
    auto* notice = main->findChild<QQuickItem*>("openNotice");
    ASSERT_NE(notice, nullptr);

    const struct {
        const char* name;
        QString folder;
        bool fits;
        const char* shot;
    } cases[] = {
        {"a hyphenated folder that fits", "/home/ana/Programs/Drawing-and-painting", true,
         "open-refused-notice"},
        {"a hyphenated folder wider than the line",
         "/home/ana/porvalis-demo/Drawing-and-painting/Tools-of-the-box/Velvik-Draw-Nightly-builds", false,
         "open-refused-long-path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // As a refusal that names the folder by its path says it.
        kestrin::ui::OpenNotices::tellRefused(
            "Porvalis didn't open Shipped: other users can change the folder " + c.folder +
            " or one it is in.");
        ASSERT_TRUE(notice->isVisible());
        const auto* title = itemNamed(notice, "title");
        ASSERT_NE(title, nullptr);
        QTest::qWait(100);
        const auto shown = title->property("text").toString();
        const auto lineOf = [&](qsizetype at) {
            QRectF place;
            QMetaObject::invokeMethod(const_cast<QQuickItem*>(title), "positionToRectangle",
                                      Q_RETURN_ARG(QRectF, place), Q_ARG(int, static_cast<int>(at)));
            return place.y();
        };
        const auto start = shown.indexOf(QLatin1Char('/'));
        ASSERT_GE(start, 0);
        const auto end = shown.indexOf(QStringLiteral(" or one"));
        int breaks = 0;
        for (auto at = start + 1; at < end; ++at) {
            if (lineOf(at) == lineOf(at - 1)) continue;
            ++breaks;
            const auto before = kestrin::ui::UnbrokenPaths::copied(shown.left(at));
            EXPECT_TRUE(before.endsWith(QLatin1Char('/'))) << "breaks after " << before.toStdString();
        }
        EXPECT_EQ(breaks == 0, c.fits) << shown.toStdString();
        saveLooks(*main, c.shot, {});
        kestrin::ui::OpenNotices::instance().dismiss();
    }
}

// On a display without a window manager nobody takes the desktop's activation request, so a
// second start gives the main window the focus itself.
TEST_F(MenuBarOnScreen, ASecondStartFocusesTheMainWindowWithoutAWindowManager) {
    const auto model = makeModel();
    QQmlEngine engine;
    QmlWindows windows(engine, "Porvalis", "pearl", [&] { return model.get(); });
    const auto list = windows.list();
    list.openMain();
    auto* main = windows.main();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, displayWait));
    QWindow other;
    other.setGeometry(100, 100, 200, 200);
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.isActive(); }, displayWait));
    const auto token = kestrin::ui::WindowActivation::token(kestrin::ui::WindowActivation::platformData({}));
    ASSERT_TRUE(token.contains("_TIME")) << "a second start from a terminal makes a startup id";
    list.activate(token.toStdString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->isActive(); }, displayWait));
}

}  // namespace
}  // namespace porvalis
