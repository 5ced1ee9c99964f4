/*
 * Stateless answers for the permission step: they depend on the arguments and the kit's texts
 * alone, so the view has to ask again when the grant changes. Names cross from QString to UTF-8
 * std::string for the kit, and the finished text crosses back.
 */
#include "PermissionStepRules.h"

#include <string>
#include <vector>
#include "KestrinKit/Permissions/Permission.h"

#include "KestrinKit/Text/Copy.h"

namespace kestrin::ui {
namespace {

bool isScreenRecording(const QString& id, const QStringList& pane) {
    const auto& recording = Permission::screenRecording();
    // The lengths are compared before the loop, which indexes the kit's pane by the caller's
    // length; a path one name short is no match even with the right identifier.
    if (id.toStdString() != recording.id || pane.size() != static_cast<qsizetype>(recording.pane.size())) {
        return false;
    }
    for (qsizetype i = 0; i < pane.size(); ++i) {
        if (pane[i].toStdString() != recording.pane[static_cast<std::size_t>(i)]) return false;
    }
    return true;
}

}  // namespace

QString PermissionStepRules::goTo(const QStringList& pane) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(pane.size()));
    for (const auto& name : pane) names.push_back(name.toStdString());
    return QString::fromStdString(Copy::Permission::goTo(names));
}

QString PermissionStepRules::stuckNote(const QString& id, const QStringList& pane, bool granted,
                                       const QString& productName) {
    if (granted) return {};
    const auto name = productName.toStdString();
    return QString::fromStdString(isScreenRecording(id, pane) ? Copy::Permission::stuck(name)
                                                              : Copy::Permission::stuckAddAgain(name));
}

bool PermissionStepRules::showsReopen(bool canReopen, bool granted) {
    return canReopen && !granted;
}

bool PermissionStepRules::openProminent(bool granted) {
    return !granted;
}

// The parameter hides the method of the same name, so this reads the flag and does not call
// itself.
bool PermissionStepRules::returnOpens(bool returnOpens, bool granted) {
    return returnOpens && !granted;
}

QString PermissionStepRules::crumbsLabel(const QStringList& pane) {
    return pane.join(QStringLiteral(", "));
}

}  // namespace kestrin::ui
