/*
 * Checks the rules behind a permission step as plain functions of their arguments: which note
 * helps when a grant does not take, which buttons show, and whether Return opens the settings. No
 * window and no live permission is involved.
 */
#include "KestrinUI/Permissions/PermissionStepRules.h"

#include <gtest/gtest.h>

#include "KestrinKit/Permissions/Permission.h"
#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/tests/QtPrinters.h"

namespace {

using kestrin::Permission;
using kestrin::ui::PermissionStepRules;

// Copies the pane's path into the Qt list that stuckNote takes.
QStringList paneOf(const Permission& permission) {
    QStringList pane;
    for (const auto& name : permission.pane) pane << QString::fromStdString(name);
    return pane;
}

TEST(PermissionStepRules, TheStuckNoteFitsThePermissionAndGoesOnceGranted) {
    const auto stuck = QString::fromStdString(kestrin::Copy::Permission::stuck("Tally"));
    const auto addAgain = QString::fromStdString(kestrin::Copy::Permission::stuckAddAgain("Tally"));
    // The same id with one more step in the path, to show that the id alone does not choose the
    // note.
    auto movedRecording = paneOf(Permission::screenRecording());
    movedRecording << "Elsewhere";
    struct Case {
        const char* what;
        QString id;
        QStringList pane;
        bool granted;
        QString note;
    };
    // Only screen recording at its usual path gets the first text; the other ungranted rows get
    // the one about adding the app again. A grant empties the note even where id and path match.
    const std::vector<Case> cases{
        {"screen recording", "screenRecording", paneOf(Permission::screenRecording()), false, stuck},
        {"screen recording elsewhere", "screenRecording", movedRecording, false, addAgain},
        {"accessibility", "accessibility", paneOf(Permission::accessibility()), false, addAgain},
        {"full disk access", "fullDiskAccess", paneOf(Permission::fullDiskAccess()), false, addAgain},
        {"granted", "screenRecording", paneOf(Permission::screenRecording()), true, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PermissionStepRules::stuckNote(c.id, c.pane, c.granted, "Tally"), c.note);
    }
    // U+2212 is the true minus sign, not the hyphen on the keyboard.
    EXPECT_TRUE(stuck.contains(QChar(0x2212)));
}

TEST(PermissionStepRules, ButtonsAndReturnFollowTheGrant) {
    // Of the pairs tried here, only true and false together turn a rule on: a true in second place
    // switches it off, and so does a false in first place.
    EXPECT_TRUE(PermissionStepRules::showsReopen(true, false));
    EXPECT_FALSE(PermissionStepRules::showsReopen(true, true));
    EXPECT_FALSE(PermissionStepRules::showsReopen(false, false));
    EXPECT_TRUE(PermissionStepRules::openProminent(false));
    EXPECT_FALSE(PermissionStepRules::openProminent(true));
    EXPECT_TRUE(PermissionStepRules::returnOpens(true, false));
    EXPECT_FALSE(PermissionStepRules::returnOpens(true, true));
    EXPECT_FALSE(PermissionStepRules::returnOpens(false, false));
    EXPECT_EQ(PermissionStepRules::crumbsLabel({"a", "b", "c"}), "a, b, c");
}

}  // namespace
