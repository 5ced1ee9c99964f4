#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Workspace/PlaceReader.h"
#include "Platform/Workspace/RunningApplication.h"

namespace platform {

// The workspace calls the engine relies on: which app bundles the system knows under a bundle
// identifier, and opening an app. The system's application database is where apps are kept and
// where they arrive: the Applications folders with the folders directly in them, and the user's
// Downloads and Desktop folders.
struct Workspace {
    // Where the look-up searches, in this order.
    struct Places {
        std::vector<std::filesystem::path> roots;    // their apps and the apps one folder below
        std::vector<std::filesystem::path> folders;  // their apps only
    };
    // Roots "/Applications", then the home folder's "Applications"; folders the user's Downloads,
    // then Desktop (their XDG user-dirs places), each once. Throws std::system_error when there
    // is no home folder.
    static Places applicationPlaces();

    // What one look-up found: each *.app folder with the identifier its Info.plist names.
    struct Applications {
        std::vector<std::pair<std::filesystem::path, std::string>> bundles;

        // The bundles of `identifier`, in order.
        std::vector<std::filesystem::path> urlsFor(std::string_view identifier) const;
    };

    // The *.app folders in `places` with an identifier, each place listed and each Info.plist
    // read once: places in order, each in name order, a root's inner folder's apps at its place in
    // that order. Paths as listed, links not resolved. Unreadable folders give nothing, and so do
    // a folder or an app that has not answered in time (PlaceReader): it holds only itself.
    static Applications applications(const Places& places = applicationPlaces(),
                                     const PlaceReader& reader = PlaceReader::live());

    struct Opened {
        RunningApplication application;
        bool alreadyRunning;  // an instance from this bundle ran already and was brought forward
    };

    // Where the started app's standard output and error go: /dev/null, as for any app the user
    // opens, or where this process's go, for a program that starts its own next copy.
    enum class Output { discarded, inherited };

    // Starts Contents/MacOS/<CFBundleExecutable> of `app` on its own, in a session of its own,
    // with no descriptor of this process but the output streams `output` keeps and the others on
    // /dev/null; when an instance of the app runs from that bundle already, brings it forward
    // instead (RunningApplication::activate). Throws std::system_error when the bundle has no
    // identifier or executable, the executable cannot be started, or the running instance could
    // not be brought forward.
    static Opened open(const std::filesystem::path& app, Output output = Output::discarded);
};

}  // namespace platform
