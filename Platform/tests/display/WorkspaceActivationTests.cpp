// Open on an app that runs already brings it forward, on a display without a window manager and a
// session bus of its own.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/res.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Platform/Workspace/ProcessTree.h"
#include "Platform/Workspace/Workspace.h"
#include "tests/support/SampleApp.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

template <class Done>
bool within(std::chrono::seconds limit, Done done) {
    const auto until = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The display as the user sees it: which process made the window with the keyboard focus, and the
// topmost shown window. A process counts as the app's when it is the app or was started by it.
class Display {
public:
    Display() : c_(xcb_connect(nullptr, nullptr), &xcb_disconnect) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_.get())).data->root;
    }

    std::optional<pid_t> processOf(xcb_window_t window) const {
        xcb_res_client_id_spec_t wanted{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        const std::unique_ptr<xcb_res_query_client_ids_reply_t, decltype(&std::free)> reply(
            xcb_res_query_client_ids_reply(c_.get(), xcb_res_query_client_ids(c_.get(), 1, &wanted), nullptr),
            &std::free);
        if (!reply) return std::nullopt;
        auto it = xcb_res_query_client_ids_ids_iterator(reply.get());
        if (!it.rem) return std::nullopt;
        return static_cast<pid_t>(*xcb_res_client_id_value_value(it.data));
    }
    // Shown top-level windows, bottom to top.
    std::vector<xcb_window_t> shown() const {
        const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c_.get(), xcb_query_tree(c_.get(), root_), nullptr), &std::free);
        std::vector<xcb_window_t> windows;
        for (int i = 0; tree && i < xcb_query_tree_children_length(tree.get()); ++i) {
            const auto window = xcb_query_tree_children(tree.get())[i];
            const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
                xcb_get_window_attributes_reply(c_.get(), xcb_get_window_attributes(c_.get(), window),
                                                nullptr),
                &std::free);
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) windows.push_back(window);
        }
        return windows;
    }
    std::optional<xcb_window_t> windowOf(pid_t app) const {
        for (const auto window : shown()) {
            const auto pid = processOf(window);
            if (pid && (*pid == app || platform::ProcessTree::parentOf(*pid) == app)) return window;
        }
        return std::nullopt;
    }
    bool isForward(pid_t app) const {
        const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
            xcb_get_input_focus_reply(c_.get(), xcb_get_input_focus(c_.get()), nullptr), &std::free);
        const auto windows = shown();
        const auto ours = windowOf(app);
        return focus && ours && focus->focus == *ours && !windows.empty() && windows.back() == *ours;
    }
    // What a click on the window does without a window manager.
    void bringForward(xcb_window_t window) const {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c_.get(), window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(c_.get(), XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        free(xcb_get_input_focus_reply(c_.get(), xcb_get_input_focus(c_.get()), nullptr));
    }

private:
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c_;
    xcb_window_t root_;
};

// Another program's window over the app, holding the keyboard focus.
class Cover {
public:
    explicit Cover(const Display& display) {
        const char* argv[] = {"xmessage", "-geometry", "+0+0", "covering the app", nullptr};
        if (posix_spawnp(&pid_, "xmessage", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            pid_ = 0;
        if (pid_ > 0 && within(std::chrono::seconds(20), [&] { return display.windowOf(pid_).has_value(); }))
            display.bringForward(*display.windowOf(pid_));
    }
    ~Cover() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = 0;
};

TEST(WorkspaceActivation, OpenOnARunningAppBringsItForward) {
    const Display display;
    const support::TempDir folder;
    const struct {
        const char* name;
        bool onBus;
    } cases[] = {
        {"an app that answers on its bus name", true},
        {"an app whose window is its child's, off the bus", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto app = folder.path() / (c.onBus ? "Lumen.app" : "Velvik.app");
        if (c.onBus) {
            support::writeSampleApp(app, "com.quellmark.kestrin.lumen", "1.0", "1", "");
            fs::copy_file(SAMPLE_WINDOW, app / "Contents" / "MacOS" / "Sample",
                          fs::copy_options::overwrite_existing);
        } else {
            // As the demo's apps: a script that shows its window through xmessage and waits for it.
            support::writeSampleApp(
                app, "com.quellmark.kestrin.velvik", "1.0", "1",
                "#!/bin/sh\ntrap 'kill $! 2>/dev/null; exit 0' TERM\n"
                "xmessage 'Velvik 1.0' &\ntouch \"${0%/Contents/MacOS/*}.ready\"\nwait $!\n");
        }
        const support::LaunchedApp launched(app);
        const auto pid = launched.instance().processIdentifier();
        ASSERT_TRUE(within(std::chrono::seconds(20), [&] { return display.windowOf(pid).has_value(); }));

        const Cover cover(display);
        ASSERT_TRUE(within(std::chrono::seconds(20), [&] { return display.isForward(cover.pid()); }));
        EXPECT_FALSE(display.isForward(pid));

        const auto opened = platform::Workspace::open(app);
        EXPECT_TRUE(opened.alreadyRunning);
        EXPECT_EQ(opened.application.processIdentifier(), pid);
        EXPECT_TRUE(within(std::chrono::seconds(20), [&] { return display.isForward(pid); }));
        EXPECT_EQ(fs::exists(app.string() + ".activated"), c.onBus);
    }
}

// Where no window of the app can be reached (here DISPLAY is taken away), its answer on the bus is
// all that is left: on X11 the app raises its own window then, but a Wayland compositor keeps it
// back without an activation token, which the bus call has none of, so there the open fails and
// the window it was asked in can say so.
TEST(WorkspaceActivation, AnAnswerOnTheBusAloneCountsOnlyWhereNoTokenIsNeeded) {
    const support::TempDir folder;
    const auto app = folder.path() / "Lumen.app";
    const auto activated = fs::path(app.string() + ".activated");
    support::writeSampleApp(app, "com.quellmark.kestrin.lumen", "1.0", "1", "");
    fs::copy_file(SAMPLE_WINDOW, app / "Contents" / "MacOS" / "Sample", fs::copy_options::overwrite_existing);
    const support::LaunchedApp launched(app);
    const struct {
        const char* name;
        std::optional<std::string> waylandDisplay;
        std::optional<std::string> sessionType;
        bool broughtForward;
    } cases[] = {
        {"an X11 session", std::nullopt, "x11", true},
        {"a desktop that names no session type", std::nullopt, std::nullopt, true},
        {"a Wayland display", "wayland-0", std::nullopt, false},
        {"a Wayland session", std::nullopt, "wayland", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(activated);
        const support::ScopedEnv env{{"DISPLAY", std::nullopt},
                                     {"WAYLAND_DISPLAY", c.waylandDisplay},
                                     {"XDG_SESSION_TYPE", c.sessionType}};
        if (c.broughtForward) {
            EXPECT_TRUE(platform::Workspace::open(app).alreadyRunning);
        } else {
            EXPECT_THROW(platform::Workspace::open(app), std::system_error);
        }
        EXPECT_TRUE(fs::exists(activated));
    }
    EXPECT_EQ(platform::RunningApplication::withBundleIdentifier("com.quellmark.kestrin.lumen").size(), 1U);
}

// An app that runs with neither a bus name nor a window cannot be brought forward: the open fails,
// so the window it was asked in can say so, and nothing else is started.
TEST(WorkspaceActivation, AnAppWithNothingToBringForwardFailsToOpen) {
    const support::TempDir folder;
    const auto app = folder.path() / "Tally.app";
    support::writeSampleApp(app, "com.quellmark.kestrin.tally");
    const support::LaunchedApp launched(app);
    EXPECT_THROW(platform::Workspace::open(app), std::system_error);
    EXPECT_EQ(platform::RunningApplication::withBundleIdentifier("com.quellmark.kestrin.tally").size(), 1U);
}

}  // namespace
