#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis::bench {

// A real model over a generated catalog of `rows` apps, read from a catalog file in scratch home,
// configuration and data folders (the cache folder stays the process's): what the main window
// shows on a fresh machine (nothing installed), without the network (the catalog is never
// fetched) and with system calls that only record. The model runs on the application's scheduler
// and its own threads, as in Porvalis itself, and starts scanning the installed copies when made,
// as the application does at launch; the cards tell their state once that scan is applied
// (`scanned`). Main thread; needs a Qt application.
class HubFixture {
public:
    explicit HubFixture(int rows);
    ~HubFixture();
    HubFixture(const HubFixture&) = delete;
    HubFixture& operator=(const HubFixture&) = delete;

    PorvalisModel& model();

    // The catalog document: rows named and tinted after the family's accents in turn, numbered
    // from the second round on ("Orvey 2"), every third one a menu-bar app, every fifth one without
    // a download (so its card, once scanned, says it is coming), the others ready to install.
    static std::string catalogText(int rows);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace porvalis::bench
