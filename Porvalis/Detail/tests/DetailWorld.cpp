/*
 * Sets up the world that the detail page's QML tests drive: a scratch model over a made-up
 * catalog, with downloads held until released. renew() must run before the other methods, as it
 * creates the Parts they work on. Methods that change copies on disk then rescan and settle, so
 * the model has caught up when they return. Those that set an update or a failure write it
 * straight into the model and rebuild the cards.
 */
#include "Porvalis/Detail/tests/DetailWorld.h"

#include <QQmlEngine>
#include <fstream>

#include "KestrinUI/Services/MacCallsHandle.h"
#include "Platform/Files/ResolvedPath.h"
#include "Porvalis/MainView/MainCalls.h"
#include "Porvalis/Model/tests/WaitingDownload.h"
#include "Porvalis/Shots/ShotImageProvider.h"
#include "Porvalis/tests/support/ScratchModel.h"
#include "tests/support/PlaceTrap.h"

namespace porvalis::test {
namespace {

// The build is 1 for every release, so releases made here differ by version, date and notes.
PorvalisCatalog::Release release(const std::string& version, const std::string& date,
                                 std::vector<std::string> notes) {
    return {.version = version, .build = 1, .date = date, .notes = std::move(notes)};
}

// Describes a 640 by 400 screenshot with its dark and light variants left empty.
PorvalisCatalog::Shot shot(const std::string& name, const std::string& caption) {
    return {.name = name,
            .caption = caption,
            .dark = {},
            .light = {},
            .darkSha256 = {},
            .lightSha256 = {},
            .w = 640,
            .h = 400};
}

// The rows are reached by index below, so the order passed to catalogOf decides which app gets
// which content.
PorvalisCatalog catalog() {
    auto made = catalogOf({DetailWorld::tally, DetailWorld::lumen, DetailWorld::solo});
    for (auto& row : made.apps) {
        // Runs before the names are set further down, so the address holds the name catalogOf gave
        // the row.
        row.download =
            PorvalisCatalog::Download{*platform::Url::parse("https://quellmark.example/" + row.name + ".zip"),
                                      PorvalisCatalog::Download::Kind::zip, 12'400'000, std::string(64, '0')};
    }
    auto& tally = made.apps[0];
    tally.name = "Tally";
    // The tags are part of the text, as in the second note of release 1.4: a page that took either
    // for rich text would show bold words or a link instead of the characters.
    tally.line = "Counts what matters, <b>plainly</b>.";
    tally.accent = "velvik";
    tally.version = "2.0";
    tally.points = {"Keeps every count in one place, even across several windows and desktops.",
                    "Adds with a key.", "Shows totals live.", "Exports to CSV.", "Works offline."};
    tally.screenshots = {shot("board", "The board of counts"), shot("flow", "A count as it grows")};
    tally.releases = {
        release("2.0", "2026-12-01", {"Counts now sync between windows.", "A new board shows every total."}),
        release("1.4", "2026-10-20", {"Exports keep their order.", "<a href=\"https://x\">x</a>"}),
        release("1.0", "2026-06-02", {"The first release."})};
    tally.olderReleases = true;
    auto& lumen = made.apps[1];
    lumen.name = "Lumen";
    lumen.accent = "no-such-accent";
    // Must come after the loop above, which gives every row a download.
    lumen.download.reset();
    auto& solo = made.apps[2];
    solo.name = "Solo";
    solo.version = "1.0";
    solo.releases = {
        release("1.0", "2026-11-30",
                {"One.", "Two.", "Three.", "Four.", "Five lines make the notes longer than four."})};
    return made;
}

}  // namespace

// Everything one test works with. Members go in reverse order: the main view's calls before the
// model they point at, and the downloads last.
struct DetailWorld::Parts {
    // Before the model, so that it outlives the jobs it holds.
    WaitingDownload downloads;
    // The closure keeps `this`, which holds because Parts is built in place and never moved. The
    // downloads member is declared earlier, so it already exists when prepare uses it.
    ScratchModel scratch{{.owner = {}, .catalog = &catalog, .prepare = [this](ScratchModel& made) {
                              made.setup.download = downloads.closure();
                              fs::create_directories(made.setup.root);
                          }}};
    // The main view's calls over the model's record, as the page has them in the window.
    MainCalls mac;

    // A held download ends first, so no job outlives the model.
    ~Parts() {
        downloads.release();
        // Settles on each try, since a released download still has work to finish before the model
        // stops being busy.
        support::eventually([&] {
            scratch.settle();
            return !scratch.model->isBusy();
        });
    }
};

// Defined here, as is the destructor, because unique_ptr needs the complete Parts to delete it and
// the header only declares that type.
DetailWorld::DetailWorld() = default;
DetailWorld::~DetailWorld() = default;

ScratchModel& DetailWorld::renew() {
    // Ends the old world, with its jobs, before the new one is built. Assigning alone would build
    // the new one first and have both alive at once. References to the old scratch model end here.
    parts_.reset();
    parts_ = std::make_unique<Parts>();
    return parts_->scratch;
}

void DetailWorld::engineAvailable(QQmlEngine& engine) {
    // The engine takes ownership of the provider, so each engine gets one of its own.
    engine.addImageProvider(QLatin1String(Shots::ShotImageProvider::name), new Shots::ShotImageProvider);
}

QObject* DetailWorld::macCalls() {
    parts_->mac.setModel(parts_->scratch.model.get());
    auto* calls = parts_->mac.calls();
    // A parentless object returned to QML by an invokable would otherwise belong to the JavaScript
    // engine, which could collect it while Parts still holds it.
    QQmlEngine::setObjectOwnership(calls, QQmlEngine::CppOwnership);
    return calls;
}

void DetailWorld::install(const QString& id, const QString& version) {
    scratch().addSealedCopy(id.toStdString(), version.toStdString(), "7");
    scratch().model->rescan();
    scratch().settle();
}

QString DetailWorld::installChanged(const QString& id) {
    const auto app = scratch().addSealedCopy(id.toStdString(), "2.0", "7");
    fs::path resolved;
    {
        // The excuse covers the test's own file access and ends with the block, before the rescan.
        // The stream is a temporary, closed at the end of its statement, so the added line is on
        // disk when the model looks.
        const support::PlaceTrap::Excused excused;
        std::ofstream(app / "Contents" / "MacOS" / "Sample", std::ios::app) << "echo changed\n";
        resolved = platform::resolvedPath(app);
    }
    scratch().model->rescan();
    scratch().settle();
    return QString::fromStdString(resolved.string());
}

QString DetailWorld::addOtherCopy(const QString& folder) {
    // Adds a copy of tally whatever the test is about, with build 5 where install() uses 7.
    const auto app = scratch().addSealedCopy(tally, "1.0", "5", folder.toStdString());
    scratch().model->rescan();
    scratch().settle();
    return QString::fromStdString(app.string());
}

QString DetailWorld::installedPath(const QString& id) const {
    const auto copy = scratch().model->installedCopy(id.toStdString());
    return copy ? QString::fromStdString(copy->url.string()) : QString();
}

void DetailWorld::setUpdate(const QString& id, const QString& version) {
    ModelAccess::setUpdate(*scratch().model, id.toStdString(),
                           UpdateStatus::available(version.toStdString()));
    scratch().model->rebuildCards();
}

void DetailWorld::setUpdating(const QString& id) {
    ModelAccess::setUpdate(*scratch().model, id.toStdString(), UpdateStatus::downloading(0.5));
    // The update was put in behind the model's back, so the cards show it only once they are
    // rebuilt.
    scratch().model->rebuildCards();
}

void DetailWorld::setFailure(const QString& id, const QString& kind, const QString& path) {
    // Any kind other than "trash" counts as a taken name; `path` is used for that one alone.
    const auto failure = kind == "trash" ? Failure::remove(Remover::Failure::trashRefused())
                                         : Failure::install(InstallFailure::nameTaken(path.toStdString()));
    ModelAccess::setFailure(*scratch().model, id.toStdString(), failure);
    scratch().model->rebuildCards();
}

QString DetailWorld::job(const QString& id) const {
    const auto& jobs = scratch().model->jobs();
    const auto found = jobs.find(id.toStdString());
    if (found == jobs.end()) return {};
    const auto text = QString::fromStdString(found->second.description());
    // Cuts the details off: name(details) becomes name. Without a parenthesis indexOf gives -1,
    // and left(-1) returns the whole text.
    return text.left(text.indexOf('('));
}

// Answers false when the state is not reached before eventually gives up. An empty state waits
// until the app has no job.
bool DetailWorld::waitForJob(const QString& id, const QString& state) {
    return support::eventually([&] {
        scratch().settle();
        return job(id) == state;
    });
}

}  // namespace porvalis::test
