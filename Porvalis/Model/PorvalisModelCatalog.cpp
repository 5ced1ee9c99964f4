#include <QPointer>
#include <algorithm>
#include <system_error>
#include <utility>

#include "KestrinUI/Core/AppContext.h"
#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {
namespace {

using namespace std::chrono_literals;

// Runs `then` as soon as the screenshot gate has a verdict, looking again every 0.1 s, and
// without one after 20 waits.
void waitForNetwork(std::shared_ptr<kestrin::ui::Scheduler> scheduler,
                    std::function<std::optional<bool>()> gate, int checks, std::function<void()> then) {
    if (checks == 20 || gate()) {
        then();
        return;
    }
    auto& on = *scheduler;
    on.after(100ms, [scheduler = std::move(scheduler), gate = std::move(gate), checks,
                     then = std::move(then)]() mutable {
        waitForNetwork(std::move(scheduler), std::move(gate), checks + 1, std::move(then));
    });
}

}  // namespace

namespace {

const char* catalogSourceName(CatalogLoader::Source source) {
    switch (source) {
        case CatalogLoader::Source::fresh:
            return "fetched";
        case CatalogLoader::Source::lastGood:
            return "last good";
        case CatalogLoader::Source::bundled:
            return "shipped";
        case CatalogLoader::Source::file:
            return "local file's";
    }
    return "unknown";
}

}  // namespace

void PorvalisModel::loadCatalog(bool force, bool check, std::function<void()> done) {
    if (setup_.catalogFile) {
        // A file of the set-up's own: read here, and a read or decode failure keeps the catalog.
        if (auto loaded = CatalogLoader::loadFile(*setup_.catalogFile)) catalog_ = std::move(loaded->catalog);
        rescan([self = QPointer<PorvalisModel>(this), force, check, done = std::move(done)]() mutable {
            if (!self) return;
            emit self->catalogLoaded();
            self->checkAfterLoad(force, check, std::move(done));
        });
        return;
    }
    // Each load on a copy of the loader as it was would let a slow older load lay its fallback
    // over a fresher catalog and undo the fetch time and the newer-hub flag: loads wait for each
    // other instead, and the waiting requests join.
    // Made from a value: Clang 14 takes the nested struct for one that cannot be made from nothing.
    auto& request = loadPending_ ? *loadPending_ : loadPending_.emplace(LoadRequest{});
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
    runtime_.background([loader = loader_, now = runtime_.scheduler->now(), force, stop = stop_.get_token(),
                         scheduler = runtime_.scheduler, self = QPointer<PorvalisModel>(this),
                         request = std::move(request)]() mutable {
        auto loaded = loader->load(now, force, stop);
        scheduler->post([self, loaded = std::move(loaded), request = std::move(request)]() mutable {
            if (self) self->loadEnded(std::move(loaded), std::move(request));
        });
    });
}

void PorvalisModel::loadEnded(CatalogLoader::Loaded loaded, LoadRequest request) {
    catalog_ = std::move(loaded.catalog);
    // The support report's log holds this run's entries: without this line an ordinary run left
    // it empty, as the hub logged only failures and installs.
    const auto apps = catalog_.apps.size();
    log_.info("catalog: {} {} from the {} copy{}", apps, apps == 1 ? "app" : "apps",
              catalogSourceName(loaded.source), loaded.fetchFailed ? "; the last fetch brought none" : "");
    // The shipped catalog, and the empty one reported with its source, bring no screenshots.
    if (setup_.catalogURL && loaded.source != CatalogLoader::Source::bundled) loadShots(catalog_);
    catalogNewer_ = loaded.newerPorvalis;
    catalogFetchFailed_ = loaded.fetchFailed;
    catalogFetchSlow_ = loaded.fetchSlow;
    publish(newerPorvalis_, catalogNewer_ || feedNewer_.has_value(), &PorvalisModel::newerPorvalisChanged);
    loading_ = false;
    if (loadPending_) startLoad();
    rescan([self = QPointer<PorvalisModel>(this), request = std::move(request)]() mutable {
        if (!self) return;
        emit self->catalogLoaded();
        self->checkAfterLoad(request.force, request.check, [done = std::move(request.done)] {
            for (const auto& each : done) each();
        });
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
    rescan([self = QPointer<PorvalisModel>(this), at, done = std::move(done)]() mutable {
        if (!self) return;
        // The gate records the time it lets through, and the forced check behind it its own.
        if (self->checkOnOpen_ && self->probes_.shouldProbe(at, ProbeSchedule::activationInterval, false)) {
            self->checkUpdates(true, std::move(done));
        } else if (done) {
            done();
        }
    });
}

void PorvalisModel::loadShots(PorvalisCatalog catalog) {
    if (shotsRunning_) {
        shotsPending_ = std::move(catalog);
        return;
    }
    shotsRunning_ = true;
    if (!shots_) {
        try {
            shots_ = std::make_shared<const ShotStore>(ShotStore::live(
                context_->bundleId(), [gate = runtime_.shotsGate] { return gate() == true; }));
        } catch (const std::system_error& error) {
            log_.error("no screenshot cache: {}", error.what());
        }
    }
    waitForNetwork(runtime_.scheduler, runtime_.shotsGate, 0,
                   [self = QPointer<PorvalisModel>(this), rows = std::move(catalog.apps)]() mutable {
                       if (self) self->refreshShots(std::move(rows));
                   });
}

void PorvalisModel::refreshShots(std::vector<PorvalisCatalog::Row> rows) {
    runtime_.background([store = shots_, rows = std::move(rows), stop = stop_.get_token(),
                         scheduler = runtime_.scheduler, self = QPointer<PorvalisModel>(this)] {
        if (store) store->refresh(rows, stop);
        scheduler->post([self, store, rows] {
            if (!self) return;
            if (!store || !self->runtime_.indexShots) return self->shotsRefreshed();
            // The views read the index, so the revision is raised once it holds this refresh.
            self->runtime_.indexShots(store, rows, [self] {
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
