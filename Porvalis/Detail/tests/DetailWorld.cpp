#include "Porvalis/Detail/tests/DetailWorld.h"

#include <QQmlEngine>
#include <condition_variable>
#include <mutex>

#include "KestrinUI/Services/MacCallsHandle.h"
#include "Porvalis/Model/tests/ModelFixture.h"
#include "PorvalisCore/Installer/CancellationError.h"

namespace porvalis::test {

namespace {

// A download that holds its job until it is stopped, or the world goes.
class WaitingDownload {
public:
    PorvalisModel::Download closure() {
        return [this](const platform::Url&, const fs::path&, const Installer::Report&, std::int64_t,
                      std::stop_token stop) -> platform::Sha256::Digest {
            std::unique_lock lock(mutex_);
            std::stop_callback wake(stop, [this] { changed_.notify_all(); });
            changed_.wait(lock, [&] { return released_ || stop.stop_requested(); });
            if (stop.stop_requested()) throw CancellationError{};
            throw InstallFailure::offline();
        };
    }
    void release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
};

PorvalisCatalog::Release release(const std::string& version, const std::string& date,
                                 std::vector<std::string> notes) {
    return {.version = version, .build = 1, .date = date, .notes = std::move(notes)};
}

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

PorvalisCatalog catalog() {
    auto made = catalogOf({DetailWorld::tally, DetailWorld::lumen, DetailWorld::solo});
    for (auto& row : made.apps) {
        row.download =
            PorvalisCatalog::Download{*platform::Url::parse("https://quellmark.example/" + row.name + ".zip"),
                                      PorvalisCatalog::Download::Kind::zip, 12'400'000, std::string(64, '0')};
    }
    auto& tally = made.apps[0];
    tally.name = "Tally";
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

struct DetailWorld::Parts {
    ScratchFolders folders;
    std::shared_ptr<kestrin::ui::AppContext> context = kestrin::ui::AppContext::make(
        hubBundleId, kestrin::AccentPair::orvey(), kestrin::OwnerConfig(platform::PropertyList::Dictionary{}),
        {"Porvalis", "--state-dir", (folders.work() / "state").string()}, true);
    RecordingSystemCalls system;
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    platform::SerialQueue background;
    WaitingDownload downloads;
    PorvalisModel::Setup setup = PorvalisModel::Setup::make(
        context->config(), context->folders().app, InstallRoot::system(), InstallRoot::user(),
        [](const fs::path& folder) { return folder != InstallRoot::system(); });
    std::unique_ptr<PorvalisModel> model;
    kestrin::ui::MacCallsHandle mac{system.calls().mac};

    Parts() {
        signing();  // trusted before the model reads the anchors
        setup.download = downloads.closure();
        fs::create_directories(setup.root);
        model = std::make_unique<PorvalisModel>(context, setup, std::make_shared<NoUpdates>(), system.calls(),
                                                PorvalisModel::Runtime{scheduler,
                                                                       background.executor(),
                                                                       [](const auto&) {},
                                                                       [](const auto&) {},
                                                                       {},
                                                                       [] { return true; },
                                                                       [] { return false; }},
                                                &catalog);
    }
    // A held download ends first, so no job outlives the model.
    ~Parts() {
        downloads.release();
        support::eventually([&] {
            step();
            return !model->isBusy();
        });
    }

    void step() {
        while (background.drain() + scheduler->runPosted() > 0) {
        }
    }
};

DetailWorld::DetailWorld() = default;
DetailWorld::~DetailWorld() = default;

QObject* DetailWorld::makeModel() {
    parts_.reset();
    parts_ = std::make_unique<Parts>();
    // The test owns the model, not the engine's garbage collector.
    QQmlEngine::setObjectOwnership(parts_->model.get(), QQmlEngine::CppOwnership);
    return parts_->model.get();
}

QObject* DetailWorld::macCalls() {
    QQmlEngine::setObjectOwnership(&parts_->mac, QQmlEngine::CppOwnership);
    return &parts_->mac;
}

void DetailWorld::install(const QString& id, const QString& version) {
    const auto identifier = id.toStdString();
    const auto app = parts_->setup.root / (identifier.substr(identifier.rfind('.') + 1) + ".app");
    support::writeSampleApp(app, identifier, version.toStdString(), "7");
    platform::sealBundle(app, identifier, {}, signing().developerID());
    parts_->model->rescan();
}

QString DetailWorld::addOtherCopy(const QString& folder) {
    const auto app = parts_->setup.root / folder.toStdString() / "tally.app";
    support::writeSampleApp(app, tally, "1.0", "5");
    platform::sealBundle(app, tally, {}, signing().developerID());
    parts_->model->rescan();
    return QString::fromStdString(app.string());
}

QString DetailWorld::installedPath(const QString& id) const {
    const auto copy = parts_->model->installedCopy(id.toStdString());
    return copy ? QString::fromStdString(copy->url.string()) : QString();
}

void DetailWorld::setUpdate(const QString& id, const QString& version) {
    ModelAccess::setUpdate(*parts_->model, id.toStdString(), UpdateStatus::available(version.toStdString()));
    parts_->model->rebuildCards();
}

void DetailWorld::setFailure(const QString& id, const QString& kind, const QString& path) {
    const auto failure = kind == "trash" ? Failure::remove(Remover::Failure::trashRefused())
                                         : Failure::install(InstallFailure::nameTaken(path.toStdString()));
    ModelAccess::setFailure(*parts_->model, id.toStdString(), failure);
    parts_->model->rebuildCards();
}

QString DetailWorld::job(const QString& id) const {
    const auto found = parts_->model->jobs().find(id.toStdString());
    if (found == parts_->model->jobs().end()) return {};
    const auto text = QString::fromStdString(found->second.description());
    return text.left(text.indexOf('('));
}

bool DetailWorld::waitForJob(const QString& id, const QString& state) {
    return support::eventually([&] {
        parts_->step();
        return job(id) == state;
    });
}

void DetailWorld::settle() {
    parts_->step();
}

QStringList DetailWorld::recorded() const {
    QStringList lines;
    for (const auto& line : parts_->system.recorded()) lines.append(QString::fromStdString(line));
    return lines;
}

void DetailWorld::clearRecorded() {
    parts_->system.clear();
}

QString DetailWorld::confirmId() const {
    const auto& confirm = parts_->model->confirm();
    return confirm ? QString::fromStdString(confirm->id()) : QString();
}

}  // namespace porvalis::test
