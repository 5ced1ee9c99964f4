/*
 * Writes a minimal app bundle to disk and runs it as a real process. The bundle is written first;
 * constructing a LaunchedApp then opens it and blocks until its script has left the ready marker.
 * From there ends() polls for the exit, and the destructor kills what still runs.
 */
#include "tests/support/SampleApp.h"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "Platform/Bundle/PropertyList.h"
#include "Platform/Workspace/Workspace.h"

namespace support {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

platform::RunningApplication openWhenReady(const fs::path& app) {
    const auto ready = fs::path(app.string() + ".ready");
    // A marker left by an earlier launch of the same bundle would end the wait below at once,
    // before the new process has set its signal disposition.
    fs::remove(ready);
    auto opened = platform::Workspace::open(app);
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (!fs::exists(ready)) {
        if (Clock::now() > until) throw std::runtime_error("sample app did not start: " + app.string());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return opened.application;
}

}  // namespace

void writeSampleApp(const fs::path& app, const std::string& identifier, const std::string& version,
                    const std::string& build, const std::string& script) {
    fs::create_directories(app / "Contents" / "MacOS");
    platform::PropertyList::Dictionary info{
        {"CFBundleIdentifier", {identifier}},
        {"CFBundleExecutable", {std::string("Sample")}},
    };
    if (!version.empty()) info["CFBundleShortVersionString"] = {version};
    if (!build.empty()) info["CFBundleVersion"] = {build};
    std::ofstream(app / "Contents" / "Info.plist") << platform::PropertyList{info}.toXml();
    const auto executable = app / "Contents" / "MacOS" / "Sample";
    std::ofstream(executable) << script;
    // The stream above is a temporary, so the script is already flushed and closed here. With
    // replace the mode becomes exactly 0750, whatever the umask gave.
    fs::permissions(executable, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
                    fs::perm_options::replace);
}

LaunchedApp::LaunchedApp(const fs::path& app) : instance_(openWhenReady(app)) {}

LaunchedApp::~LaunchedApp() {
    if (!instance_.isTerminated()) ::kill(instance_.processIdentifier(), SIGKILL);
}

bool LaunchedApp::ends(double seconds) const {
    const auto until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // The state is looked at before the clock, so an instance that is already gone gives true even
    // for zero seconds.
    while (!instance_.isTerminated()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace support
