#include <signal.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>

#include "tests/demo/DemoSite.h"

// porvalis-demo-site BUILT_APP FOLDER: serves the demo site on 127.0.0.1 and writes the hub's copy
// pointed at it into FOLDER (which must not hold one yet); prints "ready" once everything is
// served and stops on SIGTERM, SIGINT or SIGHUP.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: porvalis-demo-site BUILT_APP FOLDER\n";
        return 2;
    }
    // Blocked before the site's threads start, so that they inherit the mask and the signals
    // reach the wait below.
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops, signal);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    try {
        const demo::DemoSite site(argv[1], argv[2]);
        std::cout
            << "The demo site serves the catalog, every app of it as a signed sample app, and their feeds;\n"
            << site.updatedApp() << " offers version " << demo::DemoSite::updateVersion
            << " once installed, and Porvalis " << site.newerHub() << " is on offer.\n"
            << "hub: " << site.hub().string() << "\nready" << std::endl;
        int received = 0;
        sigwait(&stops, &received);
    } catch (const std::exception& error) {
        std::cerr << "porvalis-demo-site: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
