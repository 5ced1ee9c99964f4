#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PorvalisCore/Catalog/PorvalisCatalog.h"
#include "PorvalisCore/Shots/ShotStore.h"

// What the application needs to show an app's screenshots: the network gate that decides whether
// they may download, fed by the desktop's metering monitor, and the images of a catalog row from
// the verified cache or the shipped images.
namespace porvalis::Shots {

// One screenshot ready to show: `source` is a verified cached file's path or a shipped image
// (":/shots/<name>.png"); the caption is the catalog's, shown as plain text.
struct Image {
    QString source;
    QString caption;
    friend bool operator==(const Image&, const Image&) = default;
};

// Reports whether the network is metered: `start` calls its argument at once with the current
// state and again at every change, from any thread, and answers false when no backend reports
// metering at all (then nothing is ever reported).
struct MeteringSource {
    std::function<bool(std::function<void(bool metered)>)> start;

    // The desktop's network service through QNetworkInformation's Metered feature. Linux reports
    // no "constrained" state, so not metered is the whole test.
    static MeteringSource live();
};

// The gate's verdict: empty until the first report, then whether downloads may happen. Read and
// written under a mutex held for nothing else; never reset to empty. Any thread.
std::optional<bool> verdict();
// Downloads are allowed only for a verdict of true.
bool allowed();

// Starts the monitor that feeds the gate, once per process (with `source`, the live one unless a
// test gives its own); later calls do nothing.
void startMonitor(MeteringSource source = MeteringSource::live());
// How many times a monitor was started in this process (at most once).
int monitorStarts();

// Whether the application ships an image of that name (":/shots/<name>.png").
bool shipped(const std::string& name);

// The shot's image for the appearance: its verified cached file, else the shipped image that
// ShotSet::name picks, else none. `exists` tells which shipped images there are. Hashes the
// cached file: off the interface thread only; the interface reads ShotImages, which gives the
// same choice from its index.
std::optional<Image> image(const PorvalisCatalog::Shot& shot, bool dark, const ShotStore* store,
                           const std::function<bool(const std::string&)>& exists = &shipped);
// The images of the row's screenshots in catalog order, leaving out those without one.
std::vector<Image> images(const PorvalisCatalog::Row& row, bool dark, const ShotStore* store,
                          const std::function<bool(const std::string&)>& exists = &shipped);

namespace testing {
// Puts the process-wide gate and monitor back to their start. Tests only.
void reset();
}  // namespace testing

}  // namespace porvalis::Shots
