/*
 * Sets up the main view's model over scratch folders and puts it into the states that the QML
 * tests and screenshots ask for. States come about in two ways: sealed copies on disk that a
 * rescan finds, and values written straight into the model through ModelAccess. Where a method
 * uses both, the copies come first and the written values after the rescan. Cards do not follow
 * most written values by themselves, so rebuildCards() comes after the last of them. The apps are
 * addressed by their index in one fixed table.
 */
#include "Porvalis/MainView/tests/MainWorld.h"

#include <QClipboard>
#include <QGuiApplication>

#include "KestrinUI/Services/OpenNotices.h"
#include "Porvalis/tests/support/ScratchModel.h"
#include "tests/support/PlaceTrap.h"

namespace porvalis::test {
namespace {

// The accent also makes the id, in idOf(), so two apps with one accent would share an id.
struct App {
    const char* accent;
    const char* name;
    const char* line;
};

// The order is part of the contract: the methods below pick apps by index, and silencePlaces()
// counts on Torsel being at 2.
const App apps[] = {
    {"orvey", "Orvey", "Keeps an eye on the folders you care about."},
    {"velvik", "Velvik", "Turns screenshots into tidy notes."},
    {"torsel", "Torsel", "A calm timer for focused work."},
    {"pinnard", "Pinnard", "Pins any window above the rest."},
    {"folimar", "Folimar", "Sorts your downloads as they land."},
    {"dezorn", "Dezorn", "Finds the files that take the most room."},
    {"quiplet", "Quiplet", "Snippets you type with two keys."},
    {"tarnole", "Tarnole", "Renames whole folders of files at once."},
    {"orbick", "Orbick", "A colour picker that remembers."},
    {"flimet", "Flimet", "Shrinks images without losing their look."},
    {"spindra", "Spindra", "Clips, trims and shares short screen recordings, with captions."},
    {"vorrel", "Vorrel", "Keeps the clipboard's history."},
    {"nimbrel", "Nimbrel", "Quiet weather in the menu bar."},
};

std::string idOf(const App& app) {
    return std::string("com.quellmark.kestrin.") + app.accent;
}

PorvalisCatalog catalog() {
    PorvalisCatalog made;
    for (const auto& app : apps) {
        auto row = test::row(idOf(app));
        row.name = app.name;
        row.line = app.line;
        row.accent = app.accent;
        // The download is what makes an app published; offline() takes just this field away again.
        row.download =
            PorvalisCatalog::Download{*platform::Url::parse("https://quellmark.example/app.zip"),
                                      PorvalisCatalog::Download::Kind::zip, 1000, std::string(64, '0')};
        made.apps.push_back(row);
    }
    return made;
}

}  // namespace

MainWorld::MainWorld() = default;
// Defined here, where ScratchModel is a complete type, as destroying the unique_ptr needs.
MainWorld::~MainWorld() = default;

ScratchModel& MainWorld::renew() {
    // The former world goes first. The assignment alone would build the new one while the old one
    // still lived.
    parts_.reset();
    parts_ = std::make_unique<ScratchModel>(ScratchModel::Options{
        .owner = {{"CFBundleName", platform::PropertyList{std::string("Porvalis")}},
                  {"KSSupportEmail", platform::PropertyList{std::string("help@quellmark.example")}}},
        .catalog = &catalog,
        // A refusal is told in the window with its offers, as the live calls tell it.
        .prepare = [](ScratchModel& made) {
            made.system.tellRefused = [](const std::string& text, std::vector<SystemCalls::Offer> offers) {
                std::vector<kestrin::ui::OpenNotices::Offer> shown;
                // The offers came by value, so each one's action can be moved out rather than
                // copied.
                for (auto& offer : offers)
                    shown.push_back({QString::fromStdString(offer.title), std::move(offer.run)});
                kestrin::ui::OpenNotices::tellRefused(QString::fromStdString(text), std::move(shown));
            };
        }});
    return *parts_;
}

void MainWorld::addCopies(const std::vector<std::string>& ids) {
    for (const auto& id : ids) scratch().addSealedCopy(id, "1.0", "1");
    // One rescan after the last copy finds them together, and settling lets its work end before
    // the caller goes on.
    scratch().model->rescan();
    scratch().settle();
}

QStringList MainWorld::ids() const {
    QStringList list;
    for (const auto& row : scratch().model->catalog().apps) list.append(QString::fromStdString(row.id));
    return list;
}

void MainWorld::offline() {
    auto& model = *scratch().model;
    auto shipped = catalog();
    for (auto& row : shipped.apps) row.download.reset();
    ModelAccess::setCatalog(model, std::move(shipped));
    model.rescan();
    ModelAccess::setCheckState(model, false, true, std::nullopt);
}

// By index: 1 is plainly installed, 2 has an update ready, 3 downloads, 4 waits, 5 failed its
// checksum, 6 downloads an update, 7 was just installed, 9 failed to update, 10 verifies and 11
// can only be opened. 0, 8 and 12 stay untouched. The jobs on 3, 4, 5 and 10 are first installs,
// as those apps get no copy.
void MainWorld::mixStates() {
    auto& model = *scratch().model;
    const auto id = [](int index) { return idOf(apps[index]); };
    addCopies({id(1), id(2), id(6), id(7), id(9), id(11)});
    ModelAccess::setUpdate(model, id(2), UpdateStatus::available("2.0"));
    ModelAccess::setJob(model, id(3), JobState::downloading(0.4));
    ModelAccess::setJob(model, id(4), JobState::queued());
    ModelAccess::setJob(model, id(5), JobState::failed(InstallFailure::checksum()));
    ModelAccess::setUpdate(model, id(6), UpdateStatus::downloading(0.7));
    ModelAccess::setFailure(model, id(9), Failure::update());
    ModelAccess::setJob(model, id(10), JobState::verifying());
    ModelAccess::setOpenOnly(model, {id(11)});
    model.rebuildCards();
    model.markJustInstalled(id(7));
}

// `count` must not exceed the thirteen apps, as the index is not checked. Zero installs nothing
// but still rescans.
void MainWorld::installFirst(int count) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) ids.push_back(idOf(apps[i]));
    addCopies(ids);
    scratch().model->rebuildCards();
}

void MainWorld::leaveFirstRunning() {
    // As the shipped catalog has it, it runs in the menu bar: its card says so on two lines.
    auto changed = scratch().model->catalog();
    changed.apps.front().menuBar = true;
    ModelAccess::setCatalog(*scratch().model, std::move(changed));
    // No rescan follows, so the model does not know of this copy until something else makes it
    // scan.
    scratch().addSealedCopy(idOf(apps[0]), "1.0", "1");
    scratch().system.isRunning =
        [first = idOf(apps[0])](const std::string& id, const std::filesystem::path&) { return id == first; };
}

void MainWorld::setUpdate(const QString& id, const QString& version) {
    ModelAccess::setUpdate(*scratch().model, id.toStdString(),
                           UpdateStatus::available(version.toStdString()));
    scratch().model->rebuildCards();
}

void MainWorld::rename(const QString& id, const QString& name) {
    auto changed = scratch().model->catalog();
    for (auto& row : changed.apps) {
        // An unknown id changes no row; the catalog is then put back as it was.
        if (row.id == id.toStdString()) row.name = name.toStdString();
    }
    ModelAccess::setCatalog(*scratch().model, std::move(changed));
    scratch().model->rebuildCards();
}

void MainWorld::drop(const QString& id) {
    auto changed = scratch().model->catalog();
    // As with rename(), an unknown id leaves the catalog whole.
    std::erase_if(changed.apps, [&](const auto& row) { return row.id == id.toStdString(); });
    ModelAccess::setCatalog(*scratch().model, std::move(changed));
    scratch().model->rebuildCards();
}

void MainWorld::addOtherCopy(const QString& folder) {
    scratch().addOtherCopy(idOf(apps[0]), folder.toStdString());
}

void MainWorld::refuseFirst() {
    const auto app = scratch().addSealedCopy(idOf(apps[0]), "1.0", "1");
    {
        // Lives for this block alone, so it covers the permission change and not the rescan after
        // it.
        const support::PlaceTrap::Excused excused;
        // `add` keeps the bits the file has, such as its execute bit; the default would replace
        // them all with this one.
        std::filesystem::permissions(app / "Contents" / "MacOS" / "Sample",
                                     std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::add);
    }
    scratch().model->rescan();
    scratch().settle();
}

void MainWorld::silencePlaces() {
    // Must come first: its rescan fills the refused copies that are changed below.
    refuseFirst();
    auto& model = *scratch().model;
    // This is a copy of the model's map; the changes count only once setRefused() hands it back.
    auto refused = model.refusedCopies();
    for (auto& [id, copies] : refused) {
        for (auto& copy : copies) copy.answers = false;
    }
    ModelAccess::setRefused(model, std::move(refused));
    ModelAccess::jobChanged(
        model, idOf(apps[2]),
        JobState::failed(InstallFailure::nameNotAnswering(scratch().setup.root / "Torsel.app")));
    ModelAccess::setSilentFolders(model, {"/mnt/share/My Apps/Downloads"});
    model.rebuildCards();
}

QString MainWorld::clipboardText() const {
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

QString MainWorld::middleClickText() const {
    // Qt gives an empty text here where the platform has no primary selection.
    return QGuiApplication::clipboard()->text(QClipboard::Selection);
}

void MainWorld::open(const QString& id) {
    scratch().model->open(id.toStdString());
    scratch().settle();
}

}  // namespace porvalis::test
