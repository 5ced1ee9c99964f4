#include <QPointer>
#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>

#include "KestrinUI/Core/AppContext.h"
#include "Porvalis/Model/PorvalisModel.h"
#include "Porvalis/Shots/ShotImages.h"
#include "Porvalis/Shots/Shots.h"

namespace porvalis {
namespace {

using namespace std::chrono_literals;

// Runs `then` as soon as the network monitor has given a verdict, looking again every 0.1 s, and
// without one after 20 waits.
void waitForNetwork(std::shared_ptr<kestrin::ui::Scheduler> scheduler, std::function<bool()> known,
                    int checks, std::function<void()> then) {
    if (checks == 20 || known()) {
        then();
        return;
    }
    auto& on = *scheduler;
    on.after(100ms, [scheduler = std::move(scheduler), known = std::move(known), checks,
                     then = std::move(then)]() mutable {
        waitForNetwork(std::move(scheduler), std::move(known), checks + 1, std::move(then));
    });
}

}  // namespace

void PorvalisModel::loadCatalog(bool force, bool check, std::function<void()> done) {
    if (setup_.catalogFile) {
        // A file of the set-up's own: read here, and a read or decode failure keeps the catalog.
        if (auto loaded = CatalogLoader::loadFile(*setup_.catalogFile)) catalog_ = std::move(loaded->catalog);
        rescan();
        emit catalogLoaded();
        checkAfterLoad(force, check, std::move(done));
        return;
    }
    // Each load on a copy of the loader as it was would let a slow older load lay its fallback
    // over a fresher catalog and undo the fetch time and the newer-hub flag: loads wait for each
    // other instead, and the waiting requests join.
    auto& request = loadPending_ ? *loadPending_ : loadPending_.emplace();
    request.force = request.force || force;
    request.check = request.check || check;
    if (done) request.done.push_back(std::move(done));
    if (!loading_) startLoad();
}

void PorvalisModel::startLoad() {
    auto request = std::move(*loadPending_);
    loadPending_.reset();
    loading_ = true;
    const bool force = request.force;
    runtime_.background([loader = loader_, now = runtime_.scheduler->now(), force,
                         scheduler = runtime_.scheduler, self = QPointer<PorvalisModel>(this),
                         request = std::move(request)]() mutable {
        auto loaded = loader->load(now, force);
        scheduler->post([self, loaded = std::move(loaded), request = std::move(request)]() mutable {
            if (self) self->loadEnded(std::move(loaded), std::move(request));
        });
    });
}

void PorvalisModel::loadEnded(CatalogLoader::Loaded loaded, LoadRequest request) {
    catalog_ = std::move(loaded.catalog);
    // The shipped catalog, and the empty one reported with its source, bring no screenshots.
    if (setup_.catalogURL && loaded.source != CatalogLoader::Source::bundled) loadShots(catalog_);
    catalogNewer_ = loaded.newerPorvalis;
    catalogFetchFailed_ = loaded.fetchFailed;
    publish(newerPorvalis_, catalogNewer_ || feedNewer_.has_value(), &PorvalisModel::newerPorvalisChanged);
    rescan();
    emit catalogLoaded();
    loading_ = false;
    if (loadPending_) startLoad();
    checkAfterLoad(request.force, request.check, [done = std::move(request.done)] {
        for (const auto& each : done) each();
    });
}

void PorvalisModel::checkAfterLoad(bool force, bool check, std::function<void()> done) {
    // The user's check always runs; the one after opening a window only with checking on opening.
    if (check && (checkOnOpen_ || force)) {
        checkUpdates(force, std::move(done));
    } else if (done) {
        done();
    }
}

void PorvalisModel::windowBecameKey(std::chrono::system_clock::time_point at, std::function<void()> done) {
    rescan();
    // The gate records the time it lets through, and the forced check behind it its own.
    if (checkOnOpen_ && probes_.shouldProbe(at, ProbeSchedule::activationInterval, false)) {
        checkUpdates(true, std::move(done));
    } else if (done) {
        done();
    }
}

void PorvalisModel::loadShots(PorvalisCatalog catalog) {
    if (shotsRunning_) {
        shotsPending_ = std::move(catalog);
        return;
    }
    shotsRunning_ = true;
    if (system_.mac.isLive) {
        // The application's store and network gate are the process's own; the wait for the
        // gate's first verdict blocks the refresh's worker, never the main thread.
        try {
            auto store = Shots::store() ? Shots::store() : Shots::makeStore(context_->bundleId());
            runtime_.background([scheduler = runtime_.scheduler, store = std::move(store),
                                 rows = std::move(catalog.apps), self = QPointer<PorvalisModel>(this)] {
                Shots::waitForNetwork([](auto step) { std::this_thread::sleep_for(step); });
                store->refresh(rows);
                // The views read the index, so the revision is raised once it holds this refresh.
                scheduler->post([self, store, rows] {
                    Shots::ShotImages::instance().reindex(store, rows, [self] {
                        if (self) self->shotsRefreshed();
                    });
                });
            });
            return;
        } catch (const std::system_error& error) {
            log_.error("no screenshot cache: {}", error.what());
        }
    }
    if (!shots_) {
        try {
            shots_ = std::make_shared<const ShotStore>(
                ShotStore::live(context_->bundleId(), runtime_.shotsAllowed));
        } catch (const std::system_error& error) {
            log_.error("no screenshot cache: {}", error.what());
        }
    }
    waitForNetwork(runtime_.scheduler, runtime_.networkKnown, 0,
                   [background = runtime_.background, scheduler = runtime_.scheduler, store = shots_,
                    rows = std::move(catalog.apps), self = QPointer<PorvalisModel>(this)]() mutable {
                       background([scheduler, store, rows = std::move(rows), self] {
                           if (store) store->refresh(rows);
                           scheduler->post([self] {
                               if (self) self->shotsRefreshed();
                           });
                       });
                   });
}

void PorvalisModel::shotsRefreshed() {
    shotsRunning_ = false;
    publish(shotsRevision_, shotsRevision_ + 1, &PorvalisModel::shotsRevisionChanged);
    if (shotsPending_) {
        auto next = std::move(*shotsPending_);
        shotsPending_.reset();
        loadShots(std::move(next));
    }
}

void PorvalisModel::appsStartedOrQuit(const std::set<std::string>& identifiers) {
    const bool ofTheBox = std::any_of(catalog_.apps.begin(), catalog_.apps.end(),
                                      [&](const auto& row) { return identifiers.contains(row.id); });
    if (ofTheBox) rescan();
}

}  // namespace porvalis
