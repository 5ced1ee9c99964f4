#include "KestrinUI/System/LoginItem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <system_error>
#include <thread>

#include "KestrinKit/Text/Copy.h"
#include "Platform/Desktop/Autostart.h"
#include "Platform/Executors/Executor.h"
#include "Platform/Workspace/PlaceReader.h"
#include "tests/support/HungMount.h"
#include "tests/support/PlaceTrap.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace LoginItem = kestrin::ui::LoginItem;

// What `ask` answers to the callback it is given, waited for on this thread.
template <typename Answer>
Answer waitedFor(const std::function<void(std::function<void(Answer)>)>& ask) {
    auto answer = std::make_shared<std::promise<Answer>>();
    ask([answer](Answer given) { answer->set_value(std::move(given)); });
    return answer->get_future().get();
}

// The entry "app" turned on or off for `copy`, waited for: the failure it answered, none when done.
std::exception_ptr turned(const std::filesystem::path& copy, bool on) {
    return waitedFor<std::exception_ptr>([&](LoginItem::Done done) {
        LoginItem::set("app", "Velvik", copy, on, platform::inlineExecutor(), std::move(done));
    });
}

// The error code of `failure`, a std::system_error; none for none.
std::error_code code(const std::exception_ptr& failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::system_error& error) {
        return error.code();
    }
    return {};
}

class LoginItemTest : public ::testing::Test {
protected:
    void entry(const std::string& id, const std::string& text) const {
        std::filesystem::create_directories(dir_.path() / "autostart");
        std::ofstream(dir_.path() / "autostart" / (id + ".desktop")) << text;
    }

    support::TempDir dir_;
    support::ScopedEnv env_{{"XDG_CONFIG_HOME", dir_.path().string()},
                            {"XDG_DATA_HOME", (dir_.path() / "data").string()}};
};

TEST_F(LoginItemTest, AHelperIsOnOnlyWhenItsEntryIsOn) {
    entry("on", "[Desktop Entry]\nExec=x\n");
    entry("hidden", "[Desktop Entry]\nExec=x\nHidden=true\n");
    entry("off", "[Desktop Entry]\nExec=x\nX-GNOME-Autostart-enabled=false\n");
    const struct {
        const char* id;
        bool on;
    } cases[] = {{"on", true},      {"hidden", false}, {"off", false},
                 {"absent", false}, {"../on", false},  {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(LoginItem::helperIsOn(c.id), c.on);
    }
}

TEST_F(LoginItemTest, AHelperThatIsNotInTheBundleCannotBeTurnedOn) {
    EXPECT_THROW(LoginItem::setHelper("com.quellmark.kestrin.nohelper", true, false), std::system_error);
    EXPECT_FALSE(
        std::filesystem::exists(dir_.path() / "autostart" / "com.quellmark.kestrin.nohelper.desktop"));
    entry("com.quellmark.kestrin.gone", "[Desktop Entry]\nExec=x\n");
    LoginItem::setHelper("com.quellmark.kestrin.gone", false, false);
    EXPECT_FALSE(LoginItem::helperIsOn("com.quellmark.kestrin.gone"));
}

// The test executable is in no bundle, so the main application has no identifier and no entry.
TEST_F(LoginItemTest, WithoutABundleIdentifierTheMainApplicationIsOff) {
    EXPECT_EQ(waitedFor<LoginItem::State>([](std::function<void(LoginItem::State)> answer) {
                  LoginItem::state(platform::inlineExecutor(), std::move(answer));
              }),
              LoginItem::State{});
    EXPECT_NE(waitedFor<std::exception_ptr>([](LoginItem::Done done) {
                  LoginItem::set(true, platform::inlineExecutor(), std::move(done), false);
              }),
              nullptr);
}

// The switch reads on while the entry would start anything, so that it can always be turned off,
// and the note says when that is not this copy, or why this copy cannot be set up.
TEST_F(LoginItemTest, TheStateReadsOnWhileTheEntryStartsSomethingAndSaysWhyNotThisCopy) {
    namespace Copy = kestrin::Copy::Settings;
    const support::TempDir own(support::ownFolder());
    const auto copy = own.path() / "Velvik.app" / "Contents" / "MacOS" / "Velvik";
    const auto other = own.path() / "Other" / "Velvik.app" / "Contents" / "MacOS" / "Velvik";
    const auto unsafe = dir_.path() / "Velvik.app" / "Contents" / "MacOS" / "Velvik";
    for (const auto& program : {copy, other, unsafe}) {
        std::filesystem::create_directories(program.parent_path());
        std::ofstream(program) << "#!/bin/sh\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    const auto refusedData = dir_.path() / "o'neil";
    const auto refusedLink = refusedData / "app" / "login" / "Velvik";
    const auto earlier = [&](const std::filesystem::path& program) {
        entry("app",
              "[Desktop Entry]\nExec=" + platform::Autostart::execValue(program) + " --launched-at-login\n");
    };
    const struct {
        const char* name;
        std::filesystem::path data;
        std::function<void()> setUp;
        std::filesystem::path executable;
        LoginItem::State state;
    } cases[] = {
        {"absent", dir_.path() / "data", [] {}, copy, {}},
        {"starts this copy",
         dir_.path() / "data",
         [&] { platform::Autostart::enable("app", "Velvik", copy); },
         copy,
         {LoginItem::Status::on, ""}},
        {"starts a copy that has gone",
         dir_.path() / "data",
         [&] { platform::Autostart::enable("app", "Velvik", own.path() / "Gone" / "Velvik"); },
         copy,
         {}},
        {"starts another copy",
         dir_.path() / "data",
         [&] { platform::Autostart::enable("app", "Velvik", other); },
         copy,
         {LoginItem::Status::on, Copy::loginOpensOther(other.string())}},
        {"starts another copy, this one others can change",
         dir_.path() / "data",
         [&] { platform::Autostart::enable("app", "Velvik", other); },
         unsafe,
         {LoginItem::Status::on,
          Copy::loginOpensOther(other.string()) + " " +
              Copy::loginCopyUnsafe(
                  std::filesystem::canonical(std::filesystem::temp_directory_path()).string())}},
        {"absent, this copy others can change",
         dir_.path() / "data",
         [] {},
         unsafe,
         {LoginItem::Status::off,
          Copy::loginCopyUnsafe(
              std::filesystem::canonical(std::filesystem::temp_directory_path()).string())}},
        {"earlier form, this copy, refused data folder",
         refusedData,
         [&] { earlier(copy); },
         copy,
         {LoginItem::Status::on, Copy::loginLinkRefused(refusedLink.string())}},
        {"earlier form, another copy, refused data folder",
         refusedData,
         [&] { earlier(other); },
         copy,
         {LoginItem::Status::on,
          Copy::loginOpensOther(other.string()) + " " + Copy::loginLinkRefused(refusedLink.string())}},
        {"absent, refused data folder",
         refusedData,
         [] {},
         copy,
         {LoginItem::Status::off, Copy::loginLinkRefused(refusedLink.string())}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const support::ScopedEnv data{{"XDG_DATA_HOME", c.data.string()}};
        std::filesystem::remove(dir_.path() / "autostart" / "app.desktop");
        c.setUp();
        const auto state = LoginItem::state("app", c.executable);
        EXPECT_EQ(state.status, c.state.status);
        EXPECT_EQ(state.note, c.state.note);
    }
}

// The switch follows the rule a launch follows: it does not turn on from a copy another user could
// change, anywhere in its bundle or above it, and the note says why; it turns an entry off from any
// copy.
TEST_F(LoginItemTest, TheSwitchDoesNotTurnOnFromACopyOthersCanChange) {
    namespace Copy = kestrin::Copy::Settings;
    const support::TempDir own(support::ownFolder());
    const auto installed = own.path() / "Installed" / "Velvik.app" / "Contents" / "MacOS" / "Velvik";
    const auto shared = dir_.path() / "Velvik.app" / "Contents" / "MacOS" / "Velvik";
    const auto touched = own.path() / "Touched" / "Velvik.app" / "Contents" / "MacOS" / "Velvik";
    const auto feed = own.path() / "Touched" / "Velvik.app" / "Contents" / "Resources" / "feed" / "key.pem";
    for (const auto& program : {installed, shared, touched, feed}) {
        std::filesystem::create_directories(program.parent_path());
        std::ofstream(program) << "#!/bin/sh\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    std::filesystem::permissions(feed, std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::add);
    const struct {
        const char* name;
        std::filesystem::path copy;
        std::filesystem::path changeable;
    } cases[] = {
        {"in the temporary folder", shared,
         std::filesystem::canonical(std::filesystem::temp_directory_path())},
        {"a file deep in its bundle everyone writes to", touched, feed},
    };
    const auto entry = platform::Autostart::entryFile("app");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Autostart::enable("app", "Velvik", installed);

        EXPECT_EQ(turned(c.copy, false), nullptr);
        EXPECT_FALSE(std::filesystem::exists(entry));
        EXPECT_EQ(code(turned(c.copy, true)), std::errc::operation_not_permitted);
        EXPECT_FALSE(std::filesystem::exists(entry));
        EXPECT_FALSE(std::filesystem::exists(platform::Autostart::link("app", c.copy)));
        EXPECT_EQ(LoginItem::state("app", c.copy),
                  (LoginItem::State{LoginItem::Status::off, Copy::loginCopyUnsafe(c.changeable.string())}));
    }
    EXPECT_EQ(turned(installed, true), nullptr);
    EXPECT_TRUE(platform::Autostart::starts("app", installed));
    EXPECT_EQ(LoginItem::state("app", installed), (LoginItem::State{LoginItem::Status::on, ""}));
}

// Turned on the window's thread for a copy in a folder that stopped answering, the switch reads the
// copy as its look does, through the place layer: it gives up within the layer's bound, writes
// nothing, and its thread never calls the file system on the copy.
TEST_F(LoginItemTest, TheSwitchGivesUpOnACopyThatDoesNotAnswer) {
    support::HungMount mount({.listed = {"Applications"}});
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    const auto copy = mount.path() / "Applications" / "Velvik.app" / "Contents" / "MacOS" / "Velvik";
    const support::PlaceTrap trap([](const std::string& message) { ADD_FAILURE() << message; },
                                  {mount.path()});
    platform::PlaceReader::forbidThread(std::this_thread::get_id());
    const auto start = std::chrono::steady_clock::now();
    auto answer = std::make_shared<std::promise<std::exception_ptr>>();
    LoginItem::set("app", "Velvik", copy, true, platform::inlineExecutor(),
                   [answer](std::exception_ptr failure) { answer->set_value(failure); });
    // Wide: the window's thread does not wait for the copy at all.
    EXPECT_LT(std::chrono::steady_clock::now() - start, platform::PlaceReader::liveWait / 2);
    EXPECT_EQ(code(answer->get_future().get()), std::errc::timed_out);
    // Twice the bound, for a loaded machine: without one the switch waits as long as the mount.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2 * platform::PlaceReader::liveWait);
    platform::PlaceReader::forbidThread({});
    EXPECT_FALSE(std::filesystem::exists(platform::Autostart::entryFile("app")));
}

}  // namespace
