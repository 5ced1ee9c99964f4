/*
 * Sets up the states that the status menu's QML tests look at. renew builds a fresh scratch model,
 * and the other methods then install copies on disk or write states straight into the model
 * through ModelAccess, rebuilding the cards where the menu reads them. renew must come before any
 * of these, and makeStatusController also needs engineAvailable to have run, as it dereferences
 * the engine.
 */
#include "Porvalis/MenuBar/tests/MenuWorld.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QQmlEngine>
#include <cctype>
#include <fstream>
#include <set>

#include "KestrinUI/Services/OpenNotices.h"
#include "Porvalis/MenuBar/StatusController.h"
#include "Porvalis/MenuBar/tests/FakeTrayPort.h"
#include "Porvalis/Pieces/PorvalisMark.h"
#include "Porvalis/tests/support/ScratchModel.h"
#include "tests/support/PlaceTrap.h"

namespace porvalis::test {
namespace {

PorvalisCatalog catalog() {
    auto made = catalogOf({MenuWorld::idOf("Tally").toStdString(), MenuWorld::idOf("Lumen").toStdString(),
                           MenuWorld::idOf("Quill").toStdString()});
    // Turns a name such as "tally" into "Tally". std::toupper is undefined for negative values
    // other than EOF, hence the cast to unsigned char.
    for (auto& row : made.apps) {
        row.name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(row.name[0])));
    }
    return made;
}

}  // namespace

struct MenuWorld::Parts {
    // Before the model, which asks it.
    std::set<std::string> running;
    ScratchModel scratch{{.owner = {{"CFBundleDisplayName", platform::PropertyList{std::string("Porvalis")}}},
                          .catalog = &catalog,
                          .prepare = [this](ScratchModel& made) {
                              // Looks into the set at each call, so an app that install adds later
                              // counts as running without a new model. The captured this ties the
                              // callable to these Parts.
                              made.system.isRunning = [this](const std::string& id, const fs::path&) {
                                  return running.contains(id);
                              };
                              // A refusal is told in the window, as the live calls tell it.
                              made.system.tellRefused = [](const std::string& text,
                                                           std::vector<SystemCalls::Offer>) {
                                  kestrin::ui::OpenNotices::tellRefused(QString::fromStdString(text));
                              };
                          }}};
    FakeTrayPort* port = nullptr;
    // After the model, so that it goes first.
    std::unique_ptr<StatusController> status;
};

// Constructor and destructor are defined here, where Parts is complete, as its unique_ptr needs.
MenuWorld::MenuWorld() = default;
MenuWorld::~MenuWorld() = default;

QString MenuWorld::idOf(const QString& name) {
    return QStringLiteral("com.quellmark.kestrin.") + name.toLower();
}

ScratchModel& MenuWorld::renew() {
    // Destroys the old parts first; assigning alone would build the new model while the old one
    // still lived.
    parts_.reset();
    parts_ = std::make_unique<Parts>();
    return parts_->scratch;
}

void MenuWorld::engineAvailable(QQmlEngine& engine) {
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(PorvalisMark::image(64))));
    // Not owned: the engine must outlive the status controller made with it.
    engine_ = &engine;
}

void MenuWorld::makeStatusController() {
    auto port = std::make_unique<FakeTrayPort>(true);
    // Taken before the move. The controller then owns the port, so this pointer is good only while
    // status lives.
    parts_->port = port.get();
    // The three callables, for opening the window, opening the settings and awaiting the graphics,
    // do nothing here.
    parts_->status = std::make_unique<StatusController>(
        *scratch().model, std::move(port), *engine_, [] {}, [] {}, [] {});
}

// Also false before makeStatusController has run.
bool MenuWorld::itemShown() const {
    return parts_->port && parts_->port->visible;
}

void MenuWorld::install(const QString& name, bool running) {
    const auto id = idOf(name).toStdString();
    scratch().addSealedCopy(id, "1.0", "1");
    // Marked before the rescan, so that a scan asking isRunning already gets the right answer.
    if (running) parts_->running.insert(id);
    scratch().model->rescan();
    scratch().settle();
}

void MenuWorld::changeSealedCopy(const QString& name) {
    const auto id = idOf(name).toStdString();
    auto& model = *scratch().model;
    // Edits a copy of the map and hands it back below. at needs an entry for the id, so the app
    // must be installed first.
    auto copies = model.copies();
    for (auto& copy : copies.at(id)) {
        copy.trust = InstalledCopy::Trust::seal;
        const support::PlaceTrap::Excused excused;
        // Appending changes the executable on disk after the scan. No rescan follows, so the model
        // still holds the copy as it was found.
        std::ofstream(copy.url / "Contents" / "MacOS" / "Sample", std::ios::app) << "echo ran >/dev/null\n";
    }
    ModelAccess::setCopies(model, std::move(copies));
    model.rebuildCards();
}

// Writes the status past the model's own update flow, with fixed values (version 2.0, half
// downloaded), so the cards are rebuilt by hand.
void MenuWorld::setUpdate(const QString& name, const QString& state) {
    const auto id = idOf(name).toStdString();
    auto& model = *scratch().model;
    if (state == "available") ModelAccess::setUpdate(model, id, UpdateStatus::available("2.0"));
    if (state == "downloading") ModelAccess::setUpdate(model, id, UpdateStatus::downloading(0.5));
    if (state == "installing") ModelAccess::setUpdate(model, id, UpdateStatus::installing());
    model.rebuildCards();
}

void MenuWorld::silenceCopies() {
    auto& model = *scratch().model;
    auto copies = model.copies();
    // Covers the copies of every app in the map, not those of one.
    for (auto& [id, found] : copies) {
        for (auto& copy : found) copy.answers = false;
    }
    ModelAccess::setCopies(model, std::move(copies));
    model.rebuildCards();
}

void MenuWorld::setInstalling(const QString& name) {
    const auto id = idOf(name).toStdString();
    auto& model = *scratch().model;
    // The batch and the job are set together before the one rebuild, so the cards never show one
    // without the other.
    ModelAccess::setBatch(model, {id});
    ModelAccess::setJob(model, id, JobState::downloading(0.4));
    model.rebuildCards();
}

// No card rebuild is needed for the checking flag: the menu reads it from the model itself.
void MenuWorld::setCheckState(bool checking, bool failed) {
    ModelAccess::setCheckState(*scratch().model, checking, failed, std::nullopt);
}

}  // namespace porvalis::test
