/*
 * Gives QML view tests a scratch model to act on and simple values to read back. renew() builds a
 * fresh ScratchModel over a catalog of two apps, and the other methods reach it through scratch().
 * They translate between QML's strings, numbers and maps and the model's own types, and use
 * ModelAccess for state that is set directly on the model.
 */
#include "Porvalis/Banners/tests/ViewWorld.h"

#include <fstream>

#include "Porvalis/tests/support/ScratchModel.h"

namespace porvalis::test {
namespace {

PorvalisCatalog catalog() {
    return catalogOf({ViewWorld::tally, ViewWorld::lumen});
}

}  // namespace

// Defined here, where ScratchModel.h is included, because destroying the unique_ptr member needs
// the complete type.
ViewWorld::ViewWorld() = default;
ViewWorld::~ViewWorld() = default;

// The reset comes first so that the old scratch model is gone before the next one is built; plain
// assignment would have both alive for a moment. References to the old one end here.
ScratchModel& ViewWorld::renew() {
    parts_.reset();
    parts_ = std::make_unique<ScratchModel>(
        ScratchModel::Options{.owner = {}, .catalog = &catalog, .prepare = {}});
    return *parts_;
}

QString ViewWorld::addOtherCopy(const QString& folder) {
    return QString::fromStdString(scratch().addOtherCopy(tally, folder.toStdString()).string());
}

void ViewWorld::installTally() {
    // The copy must be in place before the rescan for the scan to find it.
    scratch().addSealedCopy(tally, "2.0", "7");
    scratch().model->rescan();
    scratch().settle();
}

bool ViewWorld::tallyInstalled() const {
    return scratch().model->installedCopy(tally).has_value();
}

// Puts the Trash folder below a regular file. No folder can be created or entered there, so a move
// into it fails. The temporary stream closes at the end of its statement, so the file exists
// before the path is used.
void ViewWorld::refuseTrash() {
    const auto file = scratch().folders.work() / "file";
    std::ofstream(file) << "not a folder";
    ModelAccess::setTrashDir(*scratch().model, file / "Trash");
}

// `raw` must name a known filter: the parsed optional is dereferenced without a check.
void ViewWorld::setFilter(const QString& raw) {
    scratch().model->setFilter(*GridLogic::filterFromRaw(raw.toStdString()));
}

QString ViewWorld::filter() const {
    return QString::fromStdString(std::string(GridLogic::raw(scratch().model->filter())));
}

double ViewWorld::checkedAt() const {
    const auto at = scratch().model->updatesCheckedAt();
    if (!at) return -1;
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::milliseconds>(at->time_since_epoch()).count());
}

void ViewWorld::setCheckState(bool checking, bool failed, double checkedAt) {
    std::optional<std::chrono::system_clock::time_point> at;
    // Zero counts as a real time, the epoch itself; 1500 becomes one and a half seconds after it.
    // A negative value leaves `at` empty, the counterpart of the -1 that checkedAt() returns.
    if (checkedAt >= 0) {
        at = std::chrono::system_clock::time_point(
            std::chrono::milliseconds(static_cast<std::int64_t>(checkedAt)));
    }
    ModelAccess::setCheckState(*scratch().model, checking, failed, at);
}

void ViewWorld::setConfirm(const QVariantMap& confirmation) {
    auto& model = *scratch().model;
    const auto kind = confirmation.value("kind").toString();
    const auto id = confirmation.value("id").toString().toStdString();
    // Turns a QML list into ids in the same order; a missing key gives an empty list.
    const auto ids = [](const QVariant& list) {
        std::vector<std::string> out;
        for (const auto& item : list.toStringList()) out.push_back(item.toStdString());
        return out;
    };
    if (kind == "remove") {
        model.setConfirm(PorvalisModel::Confirmation::remove(id, confirmation.value("running").toBool()));
    } else if (kind == "updateRunning") {
        model.setConfirm(PorvalisModel::Confirmation::updateRunning(id));
    } else if (kind == "updateAll") {
        model.setConfirm(PorvalisModel::Confirmation::updateAll(ids(confirmation.value("running")),
                                                                ids(confirmation.value("others"))));
    } else {
        // Any kind not matched above ends up here, not just the empty one.
        model.setConfirm(std::nullopt);
    }
}

}  // namespace porvalis::test
