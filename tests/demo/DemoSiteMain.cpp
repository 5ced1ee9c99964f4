#include <signal.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/demo/DemoSite.h"
#include "tests/demo/HubRun.h"

namespace {

// Ends every process the copy led to, saying which ones a mount that does not answer holds: they
// stay <defunct> after the demo.
void endEverything() {
    // As long as a hub may take to quit, before what is left is killed.
    for (const auto& process : demo::HubRun::endAll(std::chrono::seconds(5)))
        std::cerr << "porvalis-demo-site: " << process
                  << " has ended but a thread of it still waits on a mount that does not answer, so ps "
                     "lists it as <defunct> until that mount answers or is unmounted; the demo ends "
                     "without it.\n";
}

}  // namespace

// porvalis-demo-site [--run] BUILT_APP FOLDER [ARGUMENT...]: serves the demo site on 127.0.0.1 and
// writes the hub's copy pointed at it into FOLDER (which must not hold one yet). Alone, prints
// "ready" once everything is served and stops on SIGTERM, SIGINT or SIGHUP. With --run, starts that
// copy with the ARGUMENTs and stops once no hub of it runs any more, or on one of those signals;
// either way it ends every process the copy led to (opened apps, a hub relaunched by its update)
// before it stops.
int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool run = !arguments.empty() && arguments.front() == "--run";
    if (run) arguments.erase(arguments.begin());
    if (arguments.size() < 2 || (!run && arguments.size() != 2)) {
        std::cerr << "usage: porvalis-demo-site [--run] BUILT_APP FOLDER [ARGUMENT...]\n";
        return 2;
    }
    // Blocked before the site's threads start, so that they inherit the mask and the signals
    // reach the waits below. A shell starts a background job with SIGINT ignored, and a child's
    // end must be told, not reaped unseen: both go back to their defaults first.
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops, signal);
    sigset_t blocked = stops;
    sigaddset(&blocked, SIGCHLD);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGCHLD}) ::signal(signal, SIG_DFL);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);

    try {
        // Some seconds pass before the site serves: say what they go to.
        std::cout << "Preparing the demo site: a signed sample app for every app of the catalog, a copy of "
                     "Porvalis pointed at the site, and a newer Porvalis to update to..."
                  << std::endl;
        const demo::DemoSite site(arguments[0], arguments[1]);
        std::cout
            << "The demo site serves the catalog, every app of it as a signed sample app, and their feeds;\n"
            << site.updatedApp() << " offers version " << demo::DemoSite::updateVersion
            << " once installed, and Porvalis " << site.newerHub() << " is on offer.\n";
        if (!run) {
            std::cout << "hub: " << site.hub().string() << "\nready" << std::endl;
            int received = 0;
            sigwait(&stops, &received);
            return 0;
        }
        std::cout << "Quit Porvalis (Ctrl+Q) or press Ctrl+C here to stop the demo." << std::endl;
        demo::HubRun hub(site.hub(), {arguments.begin() + 2, arguments.end()});
        hub.wait(stops);
        endEverything();
    } catch (const std::exception& error) {
        std::cerr << "porvalis-demo-site: " << error.what() << "\n";
        endEverything();
        return 1;
    }
    return 0;
}
