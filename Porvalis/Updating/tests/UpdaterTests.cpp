/*
 * Drives a real Updater against the local HTTPS site, with a StandardUserDriver whose dialogs a
 * script answers and a quit that is counted instead of performed. A test prepares a bundle and a
 * feed, calls make, starts a check and then waits in until, which turns both the scheduler and the
 * Qt event loop so that callbacks and dialogs can go forward. Answers records what the dialogs
 * showed and presses their buttons. UpdaterTest works with small sample bundles, while SelfUpdate
 * takes a copy of the built app and follows an update to the swapped bundle and the started
 * process.
 */
#include "Porvalis/Updating/Updater.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Porvalis/Updating/StandardUserDriver.h"
#include "Porvalis/Updating/tests/UpdateSite.h"
#include "tests/support/Files.h"
#include "tests/support/ManualScheduler.h"

namespace porvalis {
namespace {

using namespace std::chrono_literals;
using test::pump;
using test::UpdateSite;
namespace fs = std::filesystem;

const std::string porvalisId = "com.quellmark.kestrin.porvalis.sample";

platform::SUAppcastItem appcastItem(std::string version, std::string display, bool dated = true) {
    platform::SUAppcastItem item;
    item.versionString = std::move(version);
    item.displayVersionString = std::move(display);
    // A fixed day, 20000 days after the epoch, keeps the item independent of the clock. With
    // `dated` false the field stays as it was constructed.
    if (dated) item.date = std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000));
    return item;
}

// Presses the button titled `title` of a message box.
void press(QDialog& dialog, const QString& title) {
    // The cast to a reference throws std::bad_cast for a dialog that is not a message box, so
    // scripts that also meet other dialogs must test the type first.
    auto& box = dynamic_cast<QMessageBox&>(dialog);
    for (auto* button : box.buttons()) {
        // Titles are compared whole, and the return ends the loop at the first match, so the
        // button list is not walked further after a click that may close the box.
        if (button->text() == title) return button->click();
    }
    ADD_FAILURE() << "no button " << title.toStdString() << " in " << dialog.objectName().toStdString();
}

// Clicks every dialog closed with its first button, recording the dialogs' names and texts.
struct Answers {
    // A dialog that is not a message box, such as the "checking" one, only leaves its name and is
    // not answered. A message box must have at least one button, since the first is pressed when
    // `choice` has no entry for its name.
    void operator()(QDialog& dialog) {
        names.push_back(dialog.objectName().toStdString());
        if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) {
            boxes.push_back(names.back());
            texts.push_back(box->text().toStdString());
            icons.push_back(box->icon());
            for (auto* button : box->buttons()) buttons.push_back(button->text().toStdString());
            const auto it = choice.find(names.back());
            press(dialog, it == choice.end() ? box->buttons().front()->text() : it->second);
        }
    }
    // Searches everything recorded so far, so a name once seen stays seen until the Answers object
    // is replaced.
    bool saw(const std::string& name) const {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    // The button to press, by the dialog's object name; the title must match exactly. An entry has
    // to be set before its dialog is shown, and it serves later dialogs of that name until it is
    // changed.
    std::map<std::string, QString> choice;
    std::vector<std::string> names;
    std::vector<std::string> boxes;  // the message boxes' names
    std::vector<std::string> texts;
    std::vector<QMessageBox::Icon> icons;
    // The titles from all message boxes in one flat list, so an exact match on it says something
    // about a single box only when just one was shown.
    std::vector<std::string> buttons;
};

class UpdaterTest : public ::testing::Test {
protected:
    // An Updater on `app` with the local site, scripted dialogs and a quit that only counts; with
    // `defaults`, checking on its own as well.
    std::unique_ptr<Updater> make(const fs::path& app, std::shared_ptr<platform::Defaults> defaults = {}) {
        // Tests finish editing Info.plist before they call make, because the bundle is opened
        // here.
        const auto bundle = platform::Bundle::open(app).value();
        // This destroys the driver of an earlier call, to which that call's Updater holds a plain
        // pointer. The earlier Updater must therefore be gone first, as it is in the loops below,
        // where it is local to one pass.
        driver = std::make_unique<StandardUserDriver>(bundle);
        driver->script = [this](QDialog& dialog) { answers(dialog); };
        // The parts are given by position. The reclaim callback counts its call and reports
        // success, since the count is above zero after the increment.
        return std::make_unique<Updater>(Updater::Parts{
            bundle,
            scheduler,
            SparkleUpdates::liveEnv(site.session(), Unpacker{PORVALIS_HELPERS_DIR}, scheduler),
            driver.get(),
            [this] { ++quits; },
            {},
            [this] { return ++reclaims > 0; },
            std::move(defaults),
            [this](std::function<void(std::function<void()>)> work) { atQuit.push_back(std::move(work)); }});
    }

    // Runs the scheduler and the Qt event loop (the dialogs) until `done`.
    bool until(const std::function<bool()>& done) {
        // One turn runs the posted work, then the Qt events, then asks `done`, so a dialog opened
        // by posted work can be handled in the same turn. Scheduler time does not move here; a
        // test that needs a delay to pass calls advance itself.
        return pump(*scheduler, [&] {
            QApplication::processEvents();
            return done();
        });
    }

    UpdateSite site;
    std::shared_ptr<kestrin::ui::ManualScheduler> scheduler =
        std::make_shared<kestrin::ui::ManualScheduler>();
    // Owned by the fixture, so it outlives the Updater that a test body holds in a local variable.
    std::unique_ptr<StandardUserDriver> driver;
    Answers answers;
    int quits = 0;
    int reclaims = 0;  // the bus name taken back after a relaunch that started nothing
    // Work handed over for the time of quitting is kept here and not run, as the quit itself is
    // only counted.
    std::vector<std::function<void(std::function<void()>)>> atQuit;
};

// Porvalis' own Info.plist lets it check by itself: a short while after launch, on the scheduler.
TEST_F(UpdaterTest, AScheduledCheckShowsTheUpdateItFindsAndTellsTheBanner) {
    const auto app = site.install("Porvalis", porvalisId, "11");
    test::setInfo(app, {{"SUFeedURL", UpdateSite::feedURL(porvalisId)}});
    auto info = platform::Bundle::open(app)->info();
    // setInfo can write only strings, so the boolean is put into the parsed dictionary and the
    // whole list is written back.
    std::get<platform::PropertyList::Dictionary>(info.value)["SUEnableAutomaticChecks"] =
        platform::PropertyList{true};
    support::write(app / "Contents" / "Info.plist", info.toXml());
    site.offer(porvalisId, {site.publish("Porvalis", porvalisId, "12", "1.2")});
    answers.choice[StandardUserDriver::foundName] = "Later";
    // The store lies in the site's temporary folder and is filled before make passes it to the
    // updater.
    const auto defaults = std::make_shared<platform::Defaults>(site.dir.path() / "defaults");
    defaults->set(porvalisId, "SUHasLaunchedBefore", true);
    const auto updater = make(app, defaults);

    // Stops one second short of the launch delay; the single second added below then reaches it
    // exactly.
    scheduler->advance(platform::SPUUpdater::launchDelay - 1s);
    scheduler->runPosted();
    EXPECT_TRUE(updater->canCheck()) << "no check before the first window";
    scheduler->advance(1s);
    // Waiting for canCheck as well lets the session end, so the list of dialogs is complete when
    // it is compared. No "checking" dialog is expected, unlike in a check the user starts.
    ASSERT_TRUE(until([&] { return updater->newerVersion() && updater->canCheck(); }));
    EXPECT_EQ(updater->newerVersion(), "1.2");
    EXPECT_THAT(answers.names, testing::ElementsAre(StandardUserDriver::foundName));
}

TEST_F(UpdaterTest, WithoutAFeedAndKeyThereIsNoSelfUpdate) {
    const auto app = site.install("Porvalis", porvalisId, "11");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"SUPublicEDKey", "PLACEHOLDER"}, {"SUFeedURL", ""}}) {
        SCOPED_TRACE(key);
        test::setInfo(app, {{"SUFeedURL", UpdateSite::feedURL(porvalisId)}, {key, value}});
        const auto updater = make(app);
        // A null controller is how the Updater says that it offers no self-update. The system
        // calls are filled in even so, and calling them must bring up no dialog and send no
        // request.
        EXPECT_EQ(updater->controller(), nullptr);
        SystemCalls calls;
        updater->fillSystemCalls(calls);
        calls.checkPorvalisUpdates();
        calls.checkPorvalisUpdateInfo();
        scheduler->runPosted();
        EXPECT_FALSE(updater->canCheck());
        EXPECT_EQ(site.site.hits(UpdateSite::feedPath(porvalisId)), 0);
        EXPECT_TRUE(answers.names.empty());
    }
}

TEST_F(UpdaterTest, AFeedAddressWithoutHttpsIsShownWhenTheUserChecks) {
    const auto app = site.install("Porvalis", porvalisId, "11");
    auto feed = UpdateSite::feedURL(porvalisId);
    // Replaces only the scheme: in an address that begins with "https:" the colon is at index 5,
    // so five characters give way to "http".
    feed.replace(0, feed.find(':'), "http");
    test::setInfo(app, {{"SUFeedURL", feed}});
    const auto updater = make(app);
    // The feed and key are present, so there is a controller, but its updater cannot start and
    // canCheck stays false.
    ASSERT_NE(updater->controller(), nullptr);
    EXPECT_FALSE(updater->canCheck());
    // Both checks are asked before anything is pumped. The single error dialog expected below thus
    // belongs to the user's check and shows that the first one was silent.
    updater->checkForUpdateInformation();
    updater->checkForUpdates();
    ASSERT_TRUE(until([&] { return answers.saw(StandardUserDriver::errorName); }));
    EXPECT_THAT(answers.names, testing::ElementsAre(StandardUserDriver::errorName))
        << "a check for information shows nothing";
    EXPECT_THAT(answers.texts, testing::ElementsAre(testing::HasSubstr("does not use HTTPS")));
    EXPECT_EQ(site.site.hits(UpdateSite::feedPath(porvalisId)), 0);
}

TEST_F(UpdaterTest, ChoosesTheNewestAboveTheRunningBuild) {
    // Build 12 carries no date and must still win over the dated build 11, so the choice cannot
    // hang on dates.
    const platform::SUAppcast appcast{{appcastItem("11", "1.1"), appcastItem("12", "1.2", false)}};
    // Running build 11 gets 1.2 and running build 12 gets nothing, as an equal build is not newer.
    // An empty build gets 1.2 too, the highest offered and not merely the first.
    const struct {
        const char* build;
        std::optional<std::string> expect;
    } cases[] = {{"11", "1.2"}, {"12", std::nullopt}, {"", "1.2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.build);
        const auto app = site.install("Porvalis", porvalisId, c.build);
        const auto updater = make(app);
        ASSERT_NE(updater->controller(), nullptr);
        // Asks the delegate method directly with an appcast made in memory, so no feed is fetched.
        const auto chosen = updater->bestValidUpdateInAppcast(appcast, updater->controller()->updater());
        EXPECT_EQ(chosen ? std::optional(chosen->displayVersionString) : std::nullopt, c.expect);
    }
}

TEST_F(UpdaterTest, NewerVersionFollowsTheLastCheckATurnLater) {
    const auto app = site.install("Porvalis", porvalisId, "11");
    const auto updater = make(app);
    std::vector<std::optional<std::string>> heard;
    updater->watchNewerVersion([&](const std::optional<std::string>& v) { heard.push_back(v); });
    EXPECT_TRUE(updater->canCheck());

    auto& sparkle = updater->controller()->updater();
    // Calls the delegate method by hand, in place of a check. The new value is posted to the
    // scheduler and appears only when runPosted delivers it.
    updater->didFindValidUpdate(sparkle, appcastItem("12", "2.0"));
    EXPECT_EQ(updater->newerVersion(), std::nullopt) << "not inside the callback";
    scheduler->runPosted();
    EXPECT_EQ(updater->newerVersion(), "2.0");

    // A real check that finds nothing clears it; canCheck is false while it runs.
    site.offer(porvalisId, {site.publish("Porvalis", porvalisId, "11", "1.1")});
    // Connected only now, so the list holds just the changes of the real check: false as it starts
    // and true as it ends.
    std::vector<bool> canCheck;
    QObject::connect(updater.get(), &Updater::canCheckChanged,
                     [&] { canCheck.push_back(updater->canCheck()); });
    SystemCalls calls;
    updater->fillSystemCalls(calls);
    calls.checkPorvalisUpdateInfo();
    // Build 11 is offered to running build 11, so the check clears the version. Waiting for
    // canCheck too ensures that the second change has been recorded.
    ASSERT_TRUE(until([&] { return !updater->newerVersion() && updater->canCheck(); }));
    // The list opens with the empty value the watcher hears before any update is found, followed
    // by the two changes.
    EXPECT_EQ(heard, (std::vector<std::optional<std::string>>{std::nullopt, "2.0", std::nullopt}));
    EXPECT_EQ(canCheck, (std::vector<bool>{false, true}));
    EXPECT_TRUE(answers.names.empty()) << "a check for information shows nothing";
}

TEST_F(UpdaterTest, DialogsShowFeedTextPlainlyAndAnswerAsPressed) {
    const auto app = site.install("Porvalis", porvalisId, "11");
    // This driver stands alone, without an Updater, and the test calls its methods directly in the
    // framework's place.
    StandardUserDriver dialogs(platform::Bundle::open(app).value());
    dialogs.script = [this](QDialog& dialog) { answers(dialog); };

    auto offered = appcastItem("12", "<b>2.0</b>");
    offered.itemDescription = "<i>Faster</i> & smaller";
    std::vector<platform::SPUUserUpdateChoice> replies;
    const auto record = [&](platform::SPUUserUpdateChoice c) { replies.push_back(c); };
    answers.choice[StandardUserDriver::foundName] = "Install";
    dialogs.showUpdateFound(offered, {}, record);
    answers.choice[StandardUserDriver::foundName] = "Later";
    dialogs.showUpdateFound(offered, {}, record);
    answers.choice[StandardUserDriver::readyName] = "Later";
    dialogs.showReadyToInstallAndRelaunch(record);
    answers.choice[StandardUserDriver::readyName] = "Install and Relaunch";
    dialogs.showReadyToInstallAndRelaunch(record);
    using platform::SPUUserUpdateChoice;
    // The replies are compared without turning the event loop first, so each must have arrived by
    // the time its show call and script were through.
    EXPECT_EQ(replies, (std::vector{SPUUserUpdateChoice::install, SPUUserUpdateChoice::dismiss,
                                    SPUUserUpdateChoice::dismiss, SPUUserUpdateChoice::install}));
    // The tags must be in the text character for character, neither stripped nor turned into
    // entities.
    EXPECT_THAT(answers.texts.front(), testing::HasSubstr("<b>2.0</b>"));
    EXPECT_THAT(answers.texts.front(), testing::HasSubstr("<i>Faster</i> & smaller"));
    EXPECT_THAT(answers.buttons, testing::Not(testing::Contains(testing::HasSubstr("Skip"))));

    int acknowledged = 0;
    dialogs.showUpdateNotFound(platform::SUError::sparkle(1001, "No newer version of Porvalis is available."),
                               [&] { ++acknowledged; });
    dialogs.showUpdaterError(platform::SUError::sparkle(3001, "The update is improperly signed."),
                             [&] { ++acknowledged; });
    // Unlike the replies above, the acknowledgements are waited for, as they may need a turn of
    // the event loop.
    ASSERT_TRUE(until([&] { return acknowledged == 2; }));
    EXPECT_THAT(answers.names, testing::ElementsAre("updateFound", "updateFound", "readyToInstall",
                                                    "readyToInstall", "upToDate", "updateError"));

    int cancelled = 0;
    dialogs.script = [&](QDialog& dialog) {
        // These dialogs need not be message boxes, which is all that press accepts, so Cancel is
        // looked for among the child buttons.
        for (auto* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == "Cancel") button->click();
        }
    };
    dialogs.showUserInitiatedUpdateCheck([&] { ++cancelled; });
    dialogs.showDownloadInitiated([&] { ++cancelled; });
    EXPECT_EQ(cancelled, 2);
}

// Only the buttons answer the question whether to check automatically: a close (Esc, the window's
// close) is no answer, and the framework asks again at the next launch.
TEST_F(UpdaterTest, ClosingThePermissionQuestionIsNoAnswer) {
    const auto app = site.install("Porvalis", porvalisId, "11");
    StandardUserDriver dialogs(platform::Bundle::open(app).value());
    const struct {
        const char* name;
        std::function<void(QDialog&)> act;
        // Empty means that no reply may come at all, which is different from a reply of false.
        std::optional<bool> answer;
    } cases[] = {
        {"Check Automatically", [](QDialog& d) { press(d, "Check Automatically"); }, true},
        {"Don't Check", [](QDialog& d) { press(d, "Don't Check"); }, false},
        {"Esc", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, std::nullopt},
        {"the window's close", [](QDialog& d) { d.close(); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Becomes null when the dialog is destroyed. A reply that must not come cannot be waited
        // for, so the test waits for the dialog's end and then looks at the replies.
        QPointer<QDialog> shown;
        dialogs.script = [&](QDialog& dialog) {
            shown = &dialog;
            c.act(dialog);
        };
        std::vector<bool> replies;
        dialogs.showUpdatePermissionRequest(
            [&](platform::SUUpdatePermissionResponse r) { replies.push_back(r.automaticUpdateChecks); });
        ASSERT_TRUE(until([&] { return !shown; })) << "the question is gone";
        // "Don't Check" must give a list holding one false, while Esc must give an empty list.
        EXPECT_EQ(replies, c.answer ? std::vector<bool>{*c.answer} : std::vector<bool>{});
    }
}

// A copy of the built Porvalis.app in a scratch folder, offered a higher build of itself.
class SelfUpdate : public UpdaterTest {
protected:
    SelfUpdate() {
        // fs::copy creates the bundle's own folder but not the missing parents above it.
        fs::create_directories(site.apps());
        fs::copy(PORVALIS_APP_DIR, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        // Read from the copy before setInfo, which needs the identifier for the feed address.
        id = platform::Bundle::open(copy)->identifier().value();
        // Build 100 leaves room on both sides: the tests offer 101 and 102 as newer and 99 as
        // older.
        test::setInfo(copy, {{"CFBundleVersion", "100"},
                             {"SUFeedURL", UpdateSite::feedURL(id)},
                             {"SUPublicEDKey", site.keys.publicKeyBase64()}});
        answers.choice = {{StandardUserDriver::foundName, "Install"},
                          {StandardUserDriver::readyName, "Install and Relaunch"}};
    }
    // An updated copy runs as a real process, which would outlive a test that stops early. It is
    // killed here, before the base class removes the temporary folder it runs from.
    ~SelfUpdate() override { test::killInstances(id, copy); }

    // The copy as build `build`, zipped and served; `sign` signs the served bytes.
    support::samples::Offer higher(const std::string& build) {
        const auto folder = site.dir.path() / "published" / build;
        fs::create_directories(folder);
        const auto next = folder / "Porvalis.app";
        // Takes the copy as it stands, with its feed and key, so changes to its executable must
        // come before this call. A build number can be used once in a test, since fs::copy without
        // an overwrite option throws on files that exist.
        fs::copy(copy, next, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        test::setInfo(next, {{"CFBundleVersion", build}, {"CFBundleShortVersionString", build + ".0"}});
        return site.serve(next, id, build, build + ".0");
    }

    const fs::path copy = site.apps() / "Porvalis.app";
    std::string id;
};

TEST_F(SelfUpdate, InstallSwapsTheCopyAndStartsItsExecutable) {
    site.offer(id, {higher("101")});
    const auto updater = make(copy);
    ASSERT_TRUE(updater->canCheck());
    updater->checkForUpdates();
    // The quit is the signal to wait for: by then the bundle has been swapped, as the version read
    // right after it shows.
    ASSERT_TRUE(until([&] { return quits == 1; }))
        << testing::PrintToString(answers.names) << testing::PrintToString(answers.texts);
    EXPECT_EQ(support::samples::versionOf(copy), "101");
    // The "checking" dialog is not a message box, so it appears in `names` but not in `boxes`.
    EXPECT_THAT(answers.boxes, testing::ElementsAre("updateFound", "readyToInstall"));
    EXPECT_EQ(answers.names.front(), "checking");
    EXPECT_TRUE(until([&] { return test::instancesFrom(id, copy) == 1; })) << "the new copy runs";
    test::killInstances(id, copy);
    EXPECT_TRUE(until([&] { return test::instancesFrom(id, copy) == 0; }));
    // Runs whatever the end of the new process may have posted, to show that it does not bring a
    // second quit.
    scheduler->runPosted();
    EXPECT_EQ(quits, 1);
}

// An update whose new copy does not start is installed all the same: the running copy takes its bus
// name back and asks for a restart by hand, and goes on.
TEST_F(SelfUpdate, ANewCopyThatDoesNotStartLeavesThisOneAskingForARestartByHand) {
    // The new copy's program, made of this one's, names an interpreter that is not there, so it does
    // not start; this one is never started. A small stand-in keeps the archive small.
    const auto executable = copy / "Contents" / "MacOS" / "Porvalis";
    support::write(executable, "#!/nonexistent/sh\n");
    // The execute permission is set so that the missing interpreter, and not the file's mode, is
    // what keeps the program from starting.
    fs::permissions(executable, fs::perms::owner_all);
    site.offer(id, {higher("101")});
    const auto updater = make(copy);
    updater->checkForUpdates();
    ASSERT_TRUE(until([&] { return answers.saw(StandardUserDriver::reopenName); }))
        << testing::PrintToString(answers.names);
    EXPECT_EQ(support::samples::versionOf(copy), "101");
    EXPECT_THAT(answers.boxes, testing::ElementsAre("updateFound", "readyToInstall", "reopenByHand"));
    EXPECT_THAT(answers.texts.back(),
                testing::HasSubstr("is updated, but it couldn't reopen by itself. Quit "));
    // The bus name is taken back once and the quit is not asked for, so this copy goes on running
    // although the bundle on disk is already build 101.
    EXPECT_EQ(reclaims, 1);
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(test::instancesFrom(id, copy), 0u);
}

// Installed where only an administrator may write, the copy is told so before anything downloads.
TEST_F(SelfUpdate, ACopyThatCannotBeReplacedSaysSoBeforeDownloading) {
    site.offer(id, {higher("101")});
    const auto updater = make(copy);
    // Set after make, which creates the driver, and before the check that consults it.
    driver->canReplace = [](const fs::path&) { return false; };
    // The box shown here has only an "OK" button. The "Install" choice from the constructor would
    // find no button to press and fail the test, so the choices are cleared and the first button
    // is taken.
    answers.choice = {};
    updater->checkForUpdates();
    ASSERT_TRUE(until([&] { return answers.saw(StandardUserDriver::foundName) && updater->canCheck(); }));
    EXPECT_THAT(answers.boxes, testing::ElementsAre(StandardUserDriver::foundName));
    EXPECT_THAT(answers.buttons, testing::ElementsAre("OK"));
    EXPECT_THAT(answers.texts.front(), testing::HasSubstr("Update it the way it was installed."));
    EXPECT_EQ(site.site.hits("/downloads/" + id + "-101.zip"), 0);
    EXPECT_EQ(support::samples::versionOf(copy), "100");
}

TEST_F(SelfUpdate, WrongKeyTamperedArchiveOrLowerBuildChangesNothing) {
    // No case starts the new build, so a small stand-in for the executable keeps the archives
    // small (a sanitizer build of the real one is hundreds of megabytes).
    const auto executable = copy / "Contents" / "MacOS" / "Porvalis";
    support::write(executable, "#!/bin/sh\n");
    fs::permissions(executable, fs::perms::owner_all);
    const struct {
        const char* name;
        // A function, so that the archive is built in the case's own turn.
        std::function<support::samples::Offer()> offer;
        const char* dialog;
        QMessageBox::Icon icon;  // a failure warns
    } cases[] = {
        {"wrong key",
         [&] {
             auto offer = higher("101");
             // A well-formed signature over the very bytes served, but made with a fresh key that
             // does not belong to the public key in the copy's Info.plist.
             offer.signature = support::EdKeys().signBase64(
                 support::read(site.dir.path() / "published" / "101" / "Porvalis.zip"));
             return offer;
         },
         StandardUserDriver::errorName, QMessageBox::Warning},
        {"tampered archive",
         [&] {
             const auto offer = higher("102");
             // Serves the archive with one byte more, while the offer keeps the size and signature
             // of the original. The build is 102 because the folder for 101 was filled by the case
             // before.
             site.site.serve("/downloads/" + id + "-102.zip",
                             support::read(site.dir.path() / "published" / "102" / "Porvalis.zip") + "x");
             return offer;
         },
         StandardUserDriver::errorName, QMessageBox::Warning},
        {"lower build", [&] { return higher("99"); }, StandardUserDriver::upToDateName,
         QMessageBox::Information},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, the error dialog of the first case would satisfy the wait of the
        // second at once. It clears the choices as well, so they are set again.
        answers = {};
        answers.choice = {{StandardUserDriver::foundName, "Install"},
                          {StandardUserDriver::readyName, "Install and Relaunch"}};
        site.offer(id, {c.offer()});
        const auto updater = make(copy);
        updater->checkForUpdates();
        ASSERT_TRUE(until([&] { return answers.saw(c.dialog); }));
        EXPECT_EQ(answers.icons.back(), c.icon);
        // The dialog can appear before the session is over, so the copy is examined only once a
        // new check is possible.
        ASSERT_TRUE(until([&] { return updater->canCheck(); }));
        EXPECT_EQ(support::samples::versionOf(copy), "100");
        EXPECT_EQ(quits, 0);
        EXPECT_EQ(test::instancesFrom(id, copy), 0u);
    }
}

}  // namespace
}  // namespace porvalis
