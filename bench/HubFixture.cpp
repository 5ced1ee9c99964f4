/*
 * Builds a working hub model for the benchmarks from generated data. The constructor sets up the
 * environment and writes the catalog into a scratch folder, then makes the context, the setup and
 * the runtime hooks in turn, and hands them all to the model. The parts live together in one
 * private struct, so the folders and the recorded system calls last as long as the model that uses
 * them.
 */
#include "bench/HubFixture.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "KestrinUI/Core/AppContext.h"
#include "KestrinUI/Core/QtScheduler.h"
#include "Porvalis/Model/tests/NoUpdates.h"
#include "Porvalis/Model/tests/RecordingSystemCalls.h"
#include "PorvalisCore/Installed/InstallRoot.h"
#include "tests/support/ScratchHome.h"

namespace porvalis::bench {

namespace {

// The process's cache folder, as the standard locations resolve it.
std::string cacheFolder() {
    // An XDG_CACHE_HOME that is set but empty counts as unset and falls through to the folder
    // under HOME.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) return cache;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.cache";
}

}  // namespace

// Member order matters. The cache path is read before the scratch home is built, so it is the one
// the process started with. The model comes last and is therefore destroyed first, while the
// folders and system calls still exist.
struct HubFixture::Parts {
    std::string cache = cacheFolder();
    support::ScratchHome folders;
    test::RecordingSystemCalls system;
    std::unique_ptr<PorvalisModel> model;
};

HubFixture::HubFixture(int rows) : parts_(std::make_unique<Parts>()) {
    // The caches stay the process's: the graphics driver keeps its compiled shaders there, and a
    // fresh folder at every start would time their compiling, which Porvalis pays only once.
    ::setenv("XDG_CACHE_HOME", parts_->cache.c_str(), 1);
    const auto catalog = parts_->folders.work() / "catalog.json";
    // The temporary stream closes at the end of this statement, so the catalog is complete on disk
    // before the model is made.
    std::ofstream(catalog) << catalogText(rows);

    auto context = kestrin::ui::AppContext::make(
        PorvalisModel::hubId, kestrin::AccentPair::pearl(),
        kestrin::OwnerConfig(platform::PropertyList::Dictionary{}),
        {"Porvalis", "--state-dir", (parts_->folders.work() / "state").string()}, true);
    auto setup = PorvalisModel::Setup::make(
        context->config(), context->folders().app, InstallRoot::system(), InstallRoot::user(),
        [](const std::filesystem::path& folder) { return folder != InstallRoot::system(); });
    setup.catalogURL.reset();
    setup.catalogFile = catalog;

    PorvalisModel::Runtime runtime;
    runtime.scheduler = std::make_shared<kestrin::ui::QtScheduler>();
    runtime.setBadge = [](const std::optional<QString>&) {};
    runtime.announce = [](const QString&) {};
    // Nothing may reach for the network.
    runtime.shotsGate = [] { return std::optional<bool>(false); };
    // The context is given away here, so whatever the setup needs from it has to be read earlier.
    parts_->model =
        std::make_unique<PorvalisModel>(std::move(context), std::move(setup), std::make_shared<NoUpdates>(),
                                        parts_->system.calls(), std::move(runtime));
    parts_->model->rescan();
}

// Defaulted here, where Parts is a complete type; the unique_ptr could not delete it from the
// header.
HubFixture::~HubFixture() = default;

PorvalisModel& HubFixture::model() {
    return *parts_->model;
}

std::string HubFixture::catalogText(int rows) {
    const auto accents = kestrin::AccentPair::all();
    auto apps = nlohmann::json::array();
    for (int i = 0; i < rows; ++i) {
        const auto& accent = accents[static_cast<std::size_t>(i) % accents.size()].name;
        // Counts full passes through the accents, from zero. With 4 accents, row 9 takes the
        // accent at index 1 in round 2, so its name ends in " 3" and its id in "3". First-round
        // names carry no number, though their ids end in "1", which keeps ids distinct across
        // rounds.
        const auto round = i / static_cast<int>(accents.size());
        auto name = accent;
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (round > 0) name += " " + std::to_string(round + 1);
        nlohmann::json app = {{"id", "com.quellmark.kestrin.bench." + accent + std::to_string(round + 1)},
                              {"name", name},
                              {"line", "The " + name + " app, for the grid to show one line under its name."},
                              {"accent", accent},
                              {"url", "https://quellmark.example/apps/" + accent + "/"},
                              {"menuBar", i % 3 == 0},
                              {"version", "1.0"},
                              {"build", 1},
                              {"minimumOS", "26.0"}};
        // Of 13 rows, those at index 4 and 9 go without a download.
        if (i % 5 != 4) {
            app["download"] = {{"url", "https://quellmark.example/downloads/" + accent + ".zip"},
                               {"kind", "zip"},
                               {"bytes", 4'200'000 + i},
                               {"sha256", std::string(64, 'a')}};
        }
        apps.push_back(std::move(app));
    }
    return nlohmann::json{{"schema", 1}, {"apps", apps}}.dump();
}

}  // namespace porvalis::bench
