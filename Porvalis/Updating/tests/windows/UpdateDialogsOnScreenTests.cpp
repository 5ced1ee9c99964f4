/*
 * Puts the updater's dialogs on a real display over a plain main window, and checks how they block
 * it, what they are titled, how they look and what they answer. The driver's script hook hands a
 * new dialog to the fixture, which holds it in `shown`. A test calls one of the driver's show
 * methods first, then onScreen() to wait for that dialog, and ends it with a button press or
 * dismissUpdateInstallation(). Answers come back through the callback passed to the show method.
 */
#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QRasterWindow>
#include <QTest>
#include <QWindow>

#include "KestrinUI/Tokens/DesktopLook.h"
#include "Porvalis/Updating/StandardUserDriver.h"
#include "tests/support/GraphicsDriver.h"
#include "tests/support/ScratchHome.h"
#include "tests/support/SparkleSamples.h"
#include "tests/support/TempDir.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;
using platform::SPUUserUpdateChoice;

// The main window's stand-in: it counts the presses that reach it.
class MainWindow : public QRasterWindow {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(), size()), Qt::gray); }
};

// An update newer than the installed copy: build 11 against the fixture's 10, shown as 1.1 against
// 1.0.
platform::SUAppcastItem offer() {
    platform::SUAppcastItem item;
    item.versionString = "11";
    item.displayVersionString = "1.1";
    item.itemDescription = "Faster start.";
    return item;
}

// The self-update dialogs on a display, over a main window.
class UpdateDialogsOnScreen : public ::testing::Test {
protected:
    UpdateDialogsOnScreen() {
        // The bundle has to be in place before Bundle::open reads it on the next statement.
        support::samples::makeApp(app, {{"CFBundleIdentifier", "com.quellmark.kestrin.porvalis"},
                                        {"CFBundleName", "Porvalis"},
                                        {"CFBundleShortVersionString", "1.0"},
                                        {"CFBundleVersion", "10"}});
        driver = std::make_unique<StandardUserDriver>(platform::Bundle::open(app).value());
        // Only records the dialog and presses nothing, so it stays open until the test answers or
        // dismisses it.
        driver->script = [this](QDialog& dialog) { shown = &dialog; };
        main.setObjectName("main");
        main.resize(480, 360);
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
    }
    ~UpdateDialogsOnScreen() override {
        // Ends the driver while `shown` still exists: members go in reverse order, so `shown`
        // would otherwise go first, though the driver's script writes to it.
        driver.reset();
        // The look is shared by the whole process, so an override left here would carry into the
        // next test.
        kestrin::ui::DesktopLook::instance()->setDarkOverride({});
    }

    // Waits until the dialog shown last is on screen.
    QDialog& onScreen() {
        EXPECT_TRUE(shown);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shown->windowHandle()));
        return *shown;
    }
    // Matches the button's whole text, so a mnemonic such as "&Later" would not match "Later". It
    // returns with the click, since a click can close the dialog and the remaining buttons need no
    // look.
    static void press(QDialog& dialog, const QString& title) {
        for (auto* button : dialog.findChildren<QAbstractButton*>()) {
            if (button->text() == title) return button->click();
        }
        ADD_FAILURE() << "no button " << title.toStdString();
    }
    static QStringList buttons(QDialog& dialog) {
        QStringList titles;
        // The cast to a reference throws std::bad_cast if the dialog is not a message box.
        for (auto* button : dynamic_cast<QMessageBox&>(dialog).buttons()) titles << button->text();
        return titles;
    }
    static void save(QDialog& dialog, const QString& name) {
        const auto folder = qEnvironmentVariable("PORVALIS_SCREENSHOTS");
        // Nothing is put between folder and name, so the variable must end in a slash: "shots/"
        // gives "shots/update-found-dark.png", while "shots" gives "shotsupdate-found-dark.png".
        if (!folder.isEmpty()) dialog.grab().save(folder + name + ".png");
    }

    support::TempDir dir;
    const fs::path app = dir.path() / "Applications" / "Porvalis.app";
    MainWindow main;
    std::unique_ptr<StandardUserDriver> driver;
    // Turns null by itself once the dialog is deleted.
    QPointer<QDialog> shown;
};

TEST_F(UpdateDialogsOnScreen, StayOverTheMainWindowAndBlockItWhileTheyShow) {
    // Proves that a click at this point reaches the window; without it, the unchanged count
    // further down could not be put down to blocking.
    QTest::mouseClick(&main, Qt::LeftButton, {}, QPoint(40, 40));
    ASSERT_EQ(main.presses, 1);

    // A list rather than a single value, so a missing or repeated reply fails the comparison too.
    std::vector<SPUUserUpdateChoice> replies;
    driver->showUpdateFound(offer(), {}, [&](SPUUserUpdateChoice c) { replies.push_back(c); });
    auto& dialog = onScreen();
    EXPECT_EQ(dialog.windowHandle()->transientParent(), &main);
    EXPECT_NE(dialog.windowHandle()->modality(), Qt::NonModal);
    QTest::mouseClick(&main, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(main.presses, 1) << "a click on the main window is blocked";

    press(dialog, "Later");
    EXPECT_EQ(replies, std::vector{SPUUserUpdateChoice::dismiss});
    QTest::mouseClick(&main, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(main.presses, 2);
}

TEST_F(UpdateDialogsOnScreen, AreTitledByWhatTheyAsk) {
    const struct {
        const char* name;
        std::function<void()> show;
        const char* title;
    } cases[] = {
        {"update found", [&] { driver->showUpdateFound(offer(), {}, [](auto) {}); }, "Update Porvalis?"},
        {"ready", [&] { driver->showReadyToInstallAndRelaunch([](auto) {}); },
         "Install and Relaunch Porvalis?"},
        {"permission", [&] { driver->showUpdatePermissionRequest([](auto) {}); },
         "Check for Updates Automatically?"},
        {"checking", [&] { driver->showUserInitiatedUpdateCheck([] {}); }, "Checking for Updates"},
        {"error",
         [&] { driver->showUpdaterError(platform::SUError::sparkle(3001, "Improperly signed."), [] {}); },
         "Update Error"},
    };
    // Each dialog is dismissed before the next row shows its own, so onScreen() reads the title of
    // the current row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        EXPECT_EQ(onScreen().windowTitle().toStdString(), c.title);
        driver->dismissUpdateInstallation();
    }
}

// Light and dark as the desktop asks, the change followed while a dialog shows; saved both ways.
TEST_F(UpdateDialogsOnScreen, FollowTheDesktopsLook) {
    driver->showUpdateFound(offer(), {}, [](auto) {});
    auto& dialog = onScreen();
    // The same dialog stays open through both passes, so the dark one tests a change of look while
    // showing.
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        kestrin::ui::DesktopLook::instance()->setDarkOverride(dark);
        const auto image = dialog.grab().toImage();
        // Samples the background near the corner. Lightness runs from 0 to 1, and a middling 0.5
        // fails in either look.
        const auto corner = image.pixelColor(4, 4).lightnessF();
        if (dark)
            EXPECT_LT(corner, 0.3);
        else
            EXPECT_GT(corner, 0.7);
        const auto text = dialog.palette().color(QPalette::WindowText).lightnessF();
        EXPECT_EQ(text > 0.5, dark);
        save(dialog, dark ? "update-found-dark" : "update-found-light");
    }
    driver->dismissUpdateInstallation();
    // Here the look is set before the dialog is made, so each picture shows one that opened in
    // that look.
    for (const bool dark : {false, true}) {
        kestrin::ui::DesktopLook::instance()->setDarkOverride(dark);
        driver->showReadyToInstallAndRelaunch([](auto) {});
        save(onScreen(), dark ? "ready-to-install-dark" : "ready-to-install-light");
        driver->dismissUpdateInstallation();
    }
}

// Before anything is downloaded: the copy cannot update itself, so the dialog says how instead.
TEST_F(UpdateDialogsOnScreen, ACopyInAFolderTheUserCannotChangeIsOfferedNoInstall) {
    std::vector<fs::path> asked;
    // Answers for the file system, so the folder's real permissions play no part, and notes each
    // path it is asked about.
    driver->canReplace = [&](const fs::path& path) {
        asked.push_back(path);
        return false;
    };
    std::vector<SPUUserUpdateChoice> replies;
    driver->showUpdateFound(offer(), {}, [&](SPUUserUpdateChoice c) { replies.push_back(c); });
    auto& dialog = onScreen();
    // Asked exactly once, and about the bundle itself rather than the folder around it.
    EXPECT_EQ(asked, std::vector{app});
    EXPECT_EQ(buttons(dialog), QStringList{"OK"});
    EXPECT_THAT(dynamic_cast<QMessageBox&>(dialog).text().toStdString(),
                testing::HasSubstr("is in a folder you cannot change (" + app.parent_path().string() +
                                   "), so it cannot update itself. Update it the way it was installed."));
    save(dialog, "update-found-not-writable");
    press(dialog, "OK");
    // "OK" answers just as "Later" does, so the driver's caller still gets its one reply.
    EXPECT_EQ(replies, std::vector{SPUUserUpdateChoice::dismiss});
}

}  // namespace
}  // namespace porvalis

// The scratch home is made before the application and, as locals go in reverse, outlasts it. The
// result is kept in a variable so that the graphics driver call runs after the last test but while
// the application still exists.
int main(int argc, char** argv) {
    const support::ScratchHome home;
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    support::keepGraphicsDriverLoaded();
    return result;
}
