#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BuildSettings.h"
#include "KestrinUI/System/MacCalls.h"
#include "Platform/Executors/Executor.h"
#include "Platform/Log/Logger.h"
#include "Platform/Workspace/PlaceReader.h"
#include "Platform/Workspace/RunningApplication.h"
#include "Porvalis/Model/OpenOutcome.h"
#include "PorvalisCore/Cards/OpenOnly.h"

namespace porvalis {

// The application's side effects beyond the family's own calls: opening, bringing forward and
// quitting installed apps, the self-updater's checks, the update notification, another family
// app's automatic-update preference and the Dock icon. Logic calls only through this record, so
// tests give it closures that record. Copies share the closures.
struct SystemCalls {
    using App = std::filesystem::path;

    // The family's calls (opening links, revealing files, quitting Porvalis); `mac.isLive` tells
    // the application's record from a test's.
    kestrin::ui::MacCalls mac;
    // Main thread. Opens the app, or brings forward its copy that runs from there; `completion` runs
    // once on the main thread with how it ended: started, busy (the system refused to start a
    // program another process still writes) or failed. The live one tells the window asked in,
    // through `mac.tellWindow`, when the app could not be opened but for busy, which its caller
    // tells in the app's name. It opens one path at a time, as a
    // read of it (platform::PlaceReader) bound by openWait, as the open also waits for the app to
    // start: an open of a path asked for while one is under way joins it, and one that has not ended
    // in time counts as not opened, so a place that stops answering holds one thread and leaves no
    // caller without an answer.
    std::function<void(const App& app, std::function<void(OpenOutcome)> completion)> openApp;
    static constexpr std::chrono::seconds openWait{10};
    // Main thread. Brings forward the instance that runs from `app`; never launches anything.
    std::function<void(const std::string& identifier, const App& app)> activate;
    // Any thread. Whether an instance runs from that very bundle.
    using Running = std::function<bool(const std::string& identifier, const App& app)>;
    Running isRunning;
    // Any thread. The same question for one scan, its processes listed once, when first asked, and
    // each copy asked of that listing (AppControl::runningNow).
    std::function<Running()> runningNow;
    // Any thread. The system's application look-up for one scan, its places listed as it is made
    // (InstalledScan::workspaceLookup).
    std::function<OpenOnly::Lookup()> applications;
    // What a refusal offers to do about it beside Close: a button's title and what it does, on the
    // main thread.
    struct Offer {
        std::string title;
        std::function<void()> run;
    };
    // Main thread. Tells the window the open was asked in that the app was not opened, in `text`,
    // which says why, with the ways out it offers.
    std::function<void(const std::string& text, std::vector<Offer> offers)> refuseOpen;
    // Never on the main thread: blocks until every instance from `app` has quit, at most
    // AppControl::quitTimeout; true when all have.
    std::function<bool(const std::string& identifier, const App& app)> quitApp;
    // Main thread. The self-updater's interactive check, and its check without any window.
    std::function<void()> checkPorvalisUpdates;
    std::function<void()> checkPorvalisUpdateInfo;
    // Main thread. The "ready to update" notification of one app's version.
    std::function<void(const std::string& identifier, const std::string& name, const std::string& version)>
        notifyUpdate;
    // Main thread. Takes that notification off the screen, when it still shows.
    std::function<void(const std::string& identifier, const std::string& version)> withdrawUpdate;
    // Main thread, once, as the model is made. Takes down the update notifications an earlier run
    // left up, whose buttons answer that run alone, and answers each as its app's identifier and
    // version. None: there is nothing to take down.
    std::function<std::vector<std::pair<std::string, std::string>>()> takeDownEarlierUpdates;
    // Main thread. Sets "SUAutomaticallyUpdate" in the preference domain of a family app.
    std::function<void(const std::string& domain, bool on)> setAutoUpdate;
    // Main thread. Shows or hides Porvalis in the Dock (taskbar).
    std::function<void(bool shown)> showInDock;

    // The family's bundle-identifier prefix, final dot included.
    static inline const std::string familyPrefix = std::string(build::familyIdentifier) + ".";

    // Whether `domain` names a family app's preferences: it begins with the family prefix and is
    // reverse-DNS: segments of letters, digits and "-" joined by single dots, at most 255
    // characters. The domain comes from the downloaded catalog and becomes a file name, so
    // nothing else may pass.
    static bool isFamilyDomain(std::string_view domain);

    // The first instance of `identifier`, in the system's order, that runs from `app`, both
    // locations compared with links resolved: what activate brings forward.
    static std::optional<platform::RunningApplication> runningFrom(const std::string& identifier,
                                                                   const App& app);

    // The live record over the family's `mac`, with the live openApp, activate, isRunning,
    // runningNow, applications, quitApp and setAutoUpdate; the self-updater and the shell fill the rest.
    // openApp works on `background` and completes through `main`; setAutoUpdate writes the
    // defaults folder the family shares. Logs under `subsystem`.
    static SystemCalls live(kestrin::ui::MacCalls mac, platform::Executor background, platform::Executor main,
                            std::string subsystem);
    // The live openApp with `open` (platform::Workspace::open) to start an app, which throws when
    // it cannot (std::system_error ETXTBSY: busy), read through `places` and waited for up to `wait`.
    static decltype(openApp) openingBy(std::function<void(const App& app)> open, platform::PlaceReader places,
                                       std::chrono::steady_clock::duration wait,
                                       decltype(kestrin::ui::MacCalls::tellWindow) tell,
                                       platform::Executor background, platform::Executor main,
                                       std::shared_ptr<const platform::Logger> log);
};

}  // namespace porvalis
