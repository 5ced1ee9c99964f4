/*
 * Gives the settings tests a scratch model, a tab selection, a catalog they can rewrite and system
 * openers that fail. What belongs to one test sits in Parts, which renew() replaces as a whole, so
 * renew() must run before anything that reaches the scratch model or the selection. References and
 * pointers taken from the old Parts end there.
 */
#include "Porvalis/SettingsWindow/tests/SettingsWorld.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QQmlEngine>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "Porvalis/Pieces/PorvalisMark.h"
#include "Porvalis/SettingsWindow/SettingsSelection.h"
#include "Porvalis/tests/support/ScratchModel.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace porvalis::test {

struct SettingsWorld::Parts {
    ScratchModel scratch{
        {.owner = {{"CFBundleName", {std::string("Porvalis")}},
                   {"KSSiteURL", {std::string("https://quellmark.example")}},
                   {"KSSupportEmail", {std::string("help@quellmark.example")}}},
         .catalog = [] { return catalogOf({"com.quellmark.kestrin.tally"}); },
         // The catalog comes from a file of the test's, which setHubRelease writes and loads.
         .prepare =
             [](ScratchModel& made) { made.setup.catalogFile = made.folders.work() / "catalog.json"; }}};
    // After the model, so that it goes first.
    std::unique_ptr<SettingsSelection> selection;
    // The failing openers, first on PATH while they are set.
    std::optional<support::TempDir> openers;
    // Declared after openers and so destroyed before it, while the folder that PATH names still
    // exists.
    std::optional<support::ScopedEnv> path;
};

SettingsWorld::SettingsWorld() = default;
SettingsWorld::~SettingsWorld() = default;

ScratchModel& SettingsWorld::renew() {
    // Without the reset, the new Parts would be built while the old one was still alive, and two
    // scratch models would overlap.
    parts_.reset();
    parts_ = std::make_unique<Parts>();
    return parts_->scratch;
}

void SettingsWorld::engineAvailable(QQmlEngine&) {
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(PorvalisMark::image(256))));
}

QObject* SettingsWorld::selection() {
    if (!parts_->selection) {
        auto& context = *scratch().context;
        parts_->selection = std::make_unique<SettingsSelection>(context.defaults(), context.bundleId());
        // A parentless QObject that a method returns to QML falls to the JavaScript garbage
        // collector by default; this leaves its deletion to the unique_ptr alone.
        QQmlEngine::setObjectOwnership(parts_->selection.get(), QQmlEngine::CppOwnership);
    }
    return parts_->selection.get();
}

// Reads the defaults and not the selection, so a test sees what was really stored; empty when
// nothing was.
QString SettingsWorld::storedTab() const {
    const auto& context = *scratch().context;
    const auto stored = context.defaults().string(context.bundleId(), "settings.tab");
    return QString::fromStdString(stored.value_or(""));
}

void SettingsWorld::setHubRelease(const QString& version, const QStringList& notes) {
    auto release = nlohmann::json{{"version", version.toStdString()}, {"build", 21}, {"date", "2026-03-04"}};
    // Starts as an empty array, so that a release without notes has an empty list and not a null.
    release["notes"] = nlohmann::json::array();
    for (const auto& note : notes) release["notes"].push_back(note.toStdString());
    auto document = nlohmann::json::parse(catalogText({"com.quellmark.kestrin.tally"}));
    document["hub"] = {
        {"version", version.toStdString()}, {"build", 21}, {"date", "2026-03-04"}, {"releases", {release}}};
    // The temporary stream closes at the end of this statement, so the file is complete before
    // loadCatalog() reads it.
    std::ofstream(*scratch().setup.catalogFile) << document.dump();
    scratch().model->loadCatalog(false, false);
    scratch().settle();
}

void SettingsWorld::withoutOpeners() {
    auto& openers = parts_->openers.emplace();
    for (const auto* name : {"xdg-email", "xdg-open"}) {
        const auto script = openers.path() / name;
        std::ofstream(script) << "#!/bin/sh\necho \"" << name << ": no method available\" >&2\nexit 3\n";
        // A newly written file is not executable, and a search along PATH would pass over it to a
        // real opener.
        fs::permissions(script, fs::perms::owner_all);
    }
    const char* path = std::getenv("PATH");
    parts_->path.emplace();
    // The joined text is a copy, made before set() changes the variable that path points into. An
    // unset PATH gives null and adds nothing after the colon.
    parts_->path->set("PATH", openers.path().string() + ":" + (path ? path : ""));
}

QString SettingsWorld::homeApplications() const {
    return QString::fromStdString(InstallRoot::user().string());
}

}  // namespace porvalis::test
