/*
 * Holds the process-wide download gate and picks the image for a screenshot. The monitor's source
 * calls `report`, which stores the verdict that `verdict` and `allowed` read. Gate and monitor
 * state have separate mutexes, because a source may report while `startMonitor` still holds the
 * monitor's lock. Image look-ups are independent of the gate: they try the store's cached file
 * first and then the shipped resources.
 */
#include "Porvalis/Shots/Shots.h"

#include <QFile>
#include <QNetworkInformation>
#include <mutex>

#include "PorvalisCore/Shots/ShotSet.h"

namespace porvalis::Shots {
namespace {

struct Gate {
    std::mutex lock;
    std::optional<bool> verdict;
};

Gate& gate() {
    static Gate* const made = new Gate;  // lives as long as the process: reports may come late
    return *made;
}

void report(bool metered) {
    auto& g = gate();
    const std::lock_guard hold(g.lock);
    // The gate stores the opposite of what is reported: metered true gives a verdict of false.
    g.verdict = !metered;
}

struct Holders {
    std::mutex lock;
    bool monitorStarted = false;
    int starts = 0;
};

Holders& holders() {
    static Holders made;
    return made;
}

}  // namespace

MeteringSource MeteringSource::live() {
    return {[](std::function<void(bool)> changed) {
        if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Metered)) return false;
        auto* information = QNetworkInformation::instance();
        if (!information || !information->supports(QNetworkInformation::Feature::Metered)) return false;
        // Connected before the first report, so a change between the two is not missed.
        // `information` is also the context object, which ties the connection to its lifetime.
        QObject::connect(information, &QNetworkInformation::isMeteredChanged, information, changed);
        changed(information->isMetered());
        return true;
    }};
}

std::optional<bool> verdict() {
    auto& g = gate();
    const std::lock_guard hold(g.lock);
    return g.verdict;
}

bool allowed() {
    // An empty verdict compares unequal to true, so no report yet means no downloads.
    return verdict() == true;
}

void startMonitor(MeteringSource source) {
    auto& h = holders();
    const std::lock_guard hold(h.lock);
    if (h.monitorStarted) return;
    // Set before the source runs and kept even if it answers false, so a missing backend is not
    // tried again.
    h.monitorStarted = true;
    ++h.starts;
    // Without a backend the verdict stays empty and nothing downloads.
    source.start(&report);
}

int monitorStarts() {
    auto& h = holders();
    const std::lock_guard hold(h.lock);
    return h.starts;
}

bool shipped(const std::string& name) {
    return QFile::exists(QString::fromStdString(":/shots/" + name + ".png"));
}

std::optional<Image> image(const PorvalisCatalog::Shot& shot, bool dark, const ShotStore* store,
                           const std::function<bool(const std::string&)>& exists) {
    const auto caption = QString::fromStdString(shot.caption);
    if (store) {
        if (const auto file = store->cachedFile(shot, dark))
            return Image{QString::fromStdString(file->string()), caption};
    }
    const auto name = ShotSet::name(shot.name, dark, exists);
    // The picked name is tested once more, so a shot with neither look shipped gives no image
    // instead of a dead path.
    if (!exists(name)) return std::nullopt;
    return Image{QString::fromStdString(":/shots/" + name + ".png"), caption};
}

std::vector<Image> images(const PorvalisCatalog::Row& row, bool dark, const ShotStore* store,
                          const std::function<bool(const std::string&)>& exists) {
    std::vector<Image> out;
    for (const auto& shot : row.screenshots) {
        if (auto found = image(shot, dark, store, exists)) out.push_back(std::move(*found));
    }
    return out;
}

namespace testing {
// The locks are taken one after the other, never nested. A source that was already started is not
// stopped and can still report afterwards.
void reset() {
    {
        auto& g = gate();
        const std::lock_guard hold(g.lock);
        g.verdict.reset();
    }
    auto& h = holders();
    const std::lock_guard hold(h.lock);
    h.monitorStarted = false;
    h.starts = 0;
}
}  // namespace testing

}  // namespace porvalis::Shots
