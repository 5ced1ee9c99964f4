#include <gmock/gmock.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "Platform/Bundle/PropertyList.h"
#include "Platform/CodeSigning/Seal.h"
#include "Platform/Desktop/LauncherEntries.h"
#include "Platform/Files/ResolvedPath.h"
#include "Platform/Log/Logger.h"
#include "Platform/Process/Process.h"
#include "Platform/Workspace/RunningApplication.h"
#include "Porvalis/Model/RefusalText.h"
#include "PorvalisCore/Catalog/PorvalisCatalog.h"
#include "PorvalisCore/Installed/SealedCopies.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "tests/acceptance/FakeNotificationServer.h"
#include "tests/support/Eventually.h"
#include "tests/support/Files.h"
#include "tests/support/SampleApp.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"

namespace {

namespace fs = std::filesystem;
using porvalis::OpenOutcome;
using porvalis::test::FakeNotificationServer;

// The built launch program in a hub bundle of its own, with the hub's texts and the anchors of a
// signing hierarchy made for the test; an app of the catalog sealed by that hierarchy in an
// Applications folder no other user can change; a scratch home for the hub's storage folder. No hub
// runs: the program reads what the hub left there.
class Launch : public ::testing::Test {
protected:
    Launch() {
        const auto resources = hub_ / "Contents" / "Resources";
        fs::create_directories(resources);
        fs::create_directories(hub_ / "Contents" / "Helpers");
        fs::copy_file(fs::path(PORVALIS_HELPERS_DIR) / "launch", launcher());
        for (const auto* bundle : {"KestrinKit_KestrinKit.bundle", "PorvalisCore_PorvalisCore.bundle"})
            fs::copy(fs::path(TEST_BINARY_DIR) / bundle, resources / bundle, fs::copy_options::recursive);
        fs::copy_file(signing_.anchors().codeSigning, resources / build::trustAnchorsResource);
        fs::copy_file(signing_.anchors().notary, resources / build::notaryAnchorsResource);
        support::write(
            hub_ / "Contents" / "Info.plist",
            platform::PropertyList{platform::PropertyList::Dictionary{
                                       {"CFBundleIdentifier", {std::string(build::bundleIdentifier)}},
                                       {"CFBundleName", {std::string("Porvalis")}}}}
                .toXml());
        signing_.install();

        support::makeApp(app_, row_.id,
                         {{"Contents/MacOS/" + app_.stem().string(), support::quitsOnTerminate}});
        platform::sealBundle(app_, row_.id, {}, signing_.developerID());

        environment_ = {{"HOME", home().string()},
                        {"XDG_DATA_HOME", (home() / "data").string()},
                        {"XDG_CONFIG_HOME", (home() / "config").string()},
                        {"XDG_CACHE_HOME", (home() / "cache").string()},
                        {"PATH", std::getenv("PATH")}};
        if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            environment_["DBUS_SESSION_BUS_ADDRESS"] = bus;
    }
    ~Launch() override { quit(); }

    fs::path launcher() const { return hub_ / "Contents" / "Helpers" / "launch"; }
    fs::path home() const { return dir_.path() / "home"; }
    fs::path storage() const { return home() / "data" / build::bundleIdentifier; }

    // What the hub's scan leaves once the copy's seal held: its record in sealed-copies.json. A copy
    // changed in the clock's last tick is not recorded yet; a later look records it.
    void recordSeal() const {
        const auto file = storage() / "sealed-copies.json";
        porvalis::SealedCopies seals(porvalis::SealedCopies::Kept{file, platform::Logger("test", "launch")});
        ASSERT_TRUE(support::eventually([&] {
            EXPECT_TRUE(seals.holds(app_, row_.id));
            seals.keepOnly({{app_, row_.id}});
            return fs::exists(file);
        }));
    }

    // Runs `program` with `arguments` in the scratch home while the fake server answers; its result.
    platform::Process::Result run(const fs::path& program, std::vector<std::string> arguments) const {
        platform::Process process(program, std::move(arguments));
        process.environment = environment_;
        auto ended = std::async(std::launch::async, [&] { return process.run(); });
        while (ended.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return ended.get();
    }
    platform::Process::Result launch(const fs::path& app) const {
        return run(launcher(), {row_.id, app.string()});
    }

    // The instances that run from the test's copy (other tests may run apps of the same identifier).
    std::vector<platform::RunningApplication> running() const {
        auto found = platform::RunningApplication::withBundleIdentifier(row_.id);
        std::erase_if(found, [&](const auto& instance) { return instance.bundleURL() != app_; });
        return found;
    }
    bool runs() const { return !running().empty(); }
    // Ends what runs from the copy once it has set its signal handling, as it says by its ready file.
    void quit() const {
        const auto ready = fs::path(app_.string() + ".ready");
        for (const auto& instance : running()) {
            EXPECT_TRUE(support::eventually([&] { return fs::exists(ready); }));
            instance.terminate();
            EXPECT_TRUE(support::eventually([&] { return instance.isTerminated(); }));
        }
        fs::remove(ready);
    }

    support::TempDir dir_{support::ownFolder()};
    support::TestSigning signing_{dir_.path() / "ca", std::string(porvalis::CodeCheck::team)};
    fs::path hub_ = dir_.path() / "Hub.app";
    // An app of the shipped catalog, so the refusal names it as its card does.
    porvalis::PorvalisCatalog::Row row_ = porvalis::PorvalisCatalog::bundled().apps.at(0);
    fs::path app_ = platform::resolvedPath(dir_.path()) / "Applications" / "Sample.app";
    std::map<std::string, std::string> environment_;
    FakeNotificationServer server_;
};

// A copy as its maker sealed it starts, whether the hub recorded its seal (a walk of its items) or
// not (a hash), and nothing is said.
TEST_F(Launch, AnUnchangedCopyStarts) {
    ASSERT_TRUE(server_.registered());
    for (const bool recorded : {true, false}) {
        SCOPED_TRACE(recorded ? "recorded" : "not recorded");
        fs::remove_all(storage());
        if (recorded) recordSeal();
        const auto result = launch(app_);
        EXPECT_EQ(result.exitCode, 0) << result.errorOutput;
        EXPECT_TRUE(runs());
        EXPECT_TRUE(server_.notified().empty());
        quit();
    }
}

// Every refusal of the check before a start starts nothing and is told as the card tells it, as a
// notification of the hub's: a program changed in place after the hub recorded the copy's seal, a
// copy others can change, then that copy with its modes put back (remembered in the hub's memory),
// a copy sealed as another app, and no copy at all.
TEST_F(Launch, ARefusedCopyStartsNothingAndIsToldInTheCardsWords) {
    ASSERT_TRUE(server_.registered());
    const auto program = app_ / "Contents" / "MacOS" / app_.stem();
    const struct {
        const char* name;
        std::function<void()> change;
        OpenOutcome why;
        fs::path app;
    } cases[] = {
        {"changed in place",
         [&] {
             recordSeal();
             support::write(program, "#!/bin/sh\ntouch \"$0.ran\"\nexec sleep 100\n");
         },
         OpenOutcome::changed, app_},
        {"others can change it",
         [&] { fs::permissions(program, fs::perms::others_write, fs::perm_options::add); },
         OpenOutcome::othersCanChange, app_},
        {"others could change it",
         [&] { fs::permissions(program, fs::perms::others_write, fs::perm_options::remove); },
         OpenOutcome::othersCouldChange, app_},
        {"gone", [] {}, OpenOutcome::gone, app_.parent_path() / "Missing.app"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const auto told = server_.notified().size();
        const auto result = launch(c.app);
        EXPECT_EQ(result.exitCode, 1) << result.errorOutput;
        EXPECT_FALSE(runs());
        ASSERT_EQ(server_.notified().size(), told + 1);
        const auto& notified = server_.notified().back();
        EXPECT_EQ(notified.summary.toStdString(), row_.name);
        EXPECT_EQ(notified.body.toStdString(), porvalis::refusalText(row_.name, c.app, c.why));
        EXPECT_EQ(notified.icon.toStdString(), build::bundleIdentifier);
        EXPECT_EQ(notified.hints.value(QStringLiteral("desktop-entry")).toString().toStdString(),
                  build::bundleIdentifier);
        EXPECT_TRUE(notified.actions.isEmpty());
    }
    EXPECT_TRUE(fs::exists(storage() / "refused-copies.json")) << "remembered in the hub's memory";
}

// Sealed as another app, a copy counts as changed; where no notification can be posted (no session
// bus) the words are still in the log, on the program's error output.
TEST_F(Launch, ACopyOfAnotherAppIsRefusedAndToldWithoutASessionBus) {
    const auto other = app_.parent_path() / "Other.app";
    support::makeApp(other, "com.example.other");
    platform::sealBundle(other, "com.example.other", {}, signing_.developerID());
    environment_["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + (dir_.path() / "no-bus").string();
    const auto result = launch(other);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.errorOutput,
                ::testing::HasSubstr(porvalis::refusalText(row_.name, other, OpenOutcome::changed)));
}

// From the entry the hub writes, as the desktop's menu starts it (gio): the unchanged copy starts,
// and once its program is changed in place the start is refused with a notification.
TEST_F(Launch, TheLauncherEntryStartsTheCopyThroughTheCheck) {
    const auto applications = home() / "data" / "applications";
    ASSERT_TRUE(platform::LauncherEntries::keep(app_, launcher(), applications));
    const auto entry = platform::LauncherEntries::entryFile(row_.id, applications);
    recordSeal();
    ASSERT_EQ(run("gio", {"launch", entry.string()}).exitCode, 0);
    ASSERT_TRUE(support::eventually([&] { return runs(); }));
    quit();

    support::write(app_ / "Contents" / "MacOS" / app_.stem(), "#!/bin/sh\nexec sleep 100\n");
    ASSERT_EQ(run("gio", {"launch", entry.string()}).exitCode, 0);
    ASSERT_TRUE(support::eventually([&] {
        QCoreApplication::processEvents();
        return !server_.notified().empty();
    }));
    EXPECT_EQ(server_.notified().back().body.toStdString(),
              porvalis::refusalText(row_.name, app_, OpenOutcome::changed));
    EXPECT_FALSE(runs());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
