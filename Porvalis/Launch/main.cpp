// launch <bundle identifier> <app bundle>: what the hub's launcher entries start. The desktop's menu
// would otherwise start an app's program unchecked, whatever changed in its copy since the hub last
// looked, or while the hub is not running. So this runs the hub's own check before a start
// (StartCheck), on the hub's records in its storage folder, and starts the app as the hub does only
// when that passes; otherwise it tells why in the card's words, as a desktop notification, and
// starts nothing; the log (the error output and the journal) has the same words. It needs no hub
// running, and loads no Qt.
//
// The hub writes the seal records; this program only reads them. A record it would add could be lost
// when the hub writes its own anyway, as the hub keeps its records in memory, and a record of a copy
// the hub no longer counts would be dropped by the hub's next scan: neither costs more than a hash
// at the next start, which is what a copy with no record gets here. The memory of the copies refused
// for good is the hub's too: a copy found open to other users here is remembered there, as by the
// hub's own check, each write whole and atomic. A hub that runs meanwhile read that file at its
// start and writes its own memory over it at its next change: while it runs, such a copy stays
// remembered for good only once the hub's own look finds it too.
//
// Exits 0 once the app started or was brought forward, 1 when it was refused or could not be
// started, 2 for wrong arguments.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "BuildSettings.h"
#include "KestrinKit/Config/OwnerConfig.h"
#include "KestrinKit/Config/Product.h"
#include "KestrinKit/Storage/StoreFolders.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/Desktop/Notification.h"
#include "Platform/Log/Logger.h"
#include "Platform/Workspace/BundleJudgement.h"
#include "Platform/Workspace/PlaceReader.h"
#include "Platform/Workspace/ReadKind.h"
#include "Platform/Workspace/Workspace.h"
#include "Porvalis/Model/RefusalText.h"
#include "Porvalis/Model/StartCheck.h"
#include "PorvalisCore/Catalog/CatalogLoader.h"

namespace {

namespace fs = std::filesystem;
using namespace porvalis;

// As long as the hub waits for an app it opens to start. The check waits as long for each read of
// the copy: this program holds nothing but this one start, so a read that hangs costs no more than
// a wait of its own, and a place that only answers slowly, on a busy machine, is not refused as one
// that does not answer.
constexpr std::chrono::seconds wait{10};

// The app's name as its card shows it: from the catalog the hub showed last, else the shipped one;
// its identifier when neither lists it.
std::string appName(const fs::path& storage, const std::string& id) {
    const CatalogLoader loader(std::nullopt, storage / "catalog.json", &PorvalisCatalog::bundled);
    if (const auto loaded = loader.fallback()) {
        for (const auto& row : loaded->catalog.apps)
            if (row.id == id) return row.name;
    }
    return id;
}

int launch(const std::string& id, const fs::path& app) {
    const auto& hub = platform::Bundle::main();
    const auto hubId = hub.identifier().value_or(build::bundleIdentifier);
    const platform::Logger log(hubId, "launch");
    const auto storage = kestrin::StoreFolders(hubId, {}, false, false).app;

    // Never destroyed, as PlaceReader::live(): a read that hangs outlives this function.
    static const auto& places = *new platform::PlaceReader(platform::PlaceReader::disk(), wait);
    InstalledCopy copy;
    copy.url = app;
    const auto refusal =
        StartCheck([](const fs::path& bundle) { return platform::judgeBundle(bundle); }, places)
            .ask(copy, id,
                 std::make_shared<SealedCopies>(SealedCopies::Kept{storage / "sealed-copies.json", log}),
                 std::make_shared<RefusedCopies>(storage / "refused-copies.json", RefusedCopies::Earlier{},
                                                 log));
    if (!refusal) {
        try {
            const auto started = places.read<bool>(
                platform::ReadKind::launch, app,
                [app] {
                    platform::Workspace::open(app);
                    return true;
                },
                wait);
            if (started) return 0;
            log.error("opening {} did not answer", app.string());
        } catch (const std::system_error& error) {
            log.error("opening {} failed: {}", app.string(), error.what());
        }
        return 1;
    }

    const auto name = appName(storage, id);
    const auto text = refusalText(name, app, *refusal);
    log.notice("{} at {} not opened from its launcher entry: {}", id, app.string(), text);
    const platform::Notification notification{kestrin::Product(kestrin::OwnerConfig()).name, hubId, name,
                                              text};
    if (!notification.post()) log.error("the refusal of {} could not be posted as a notification", id);
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <bundle identifier> <app bundle>\n", argv[0]);
        return 2;
    }
    try {
        // The check compares the path with the copy's, links resolved: a relative path counts from
        // here, and a link on the way is no longer the copy the hub named.
        return launch(argv[1], fs::absolute(argv[2]).lexically_normal());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
}
