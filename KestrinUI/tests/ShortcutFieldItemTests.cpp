// The shortcut field as assistive technologies see it, through Qt's accessibility interfaces.
#include "KestrinUI/Shortcuts/ShortcutFieldItem.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <memory>

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/Core/QtText.h"

namespace {

using kestrin::ui::qtText;

// One field is taken through its states in order: a shortcut set, cleared through the action, not
// set, recording, and back. The same accessibility interface is kept throughout, so its texts and
// actions must follow the field's current state.
TEST(ShortcutFieldItem, OneElementWithItsValueItsHintAndAClearAction) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The parentheses around the shortcut's braces make it a JavaScript object; bare braces would
    // be read as a block of statements. The change handler only collects values and does not write
    // them back to the field.
    component.setData(R"(
import QtQuick
import KestrinUI
Window {
    property alias field: field
    property var changes: []
    Rectangle {
        Accessible.role: Accessible.Pane
        width: 300
        height: 100
        ShortcutField {
            id: field
            title: "Launcher"
            shortcut: ({keyCode: 40, modifiers: 8})
            onChange: value => changes.push(value)
        }
    }
}
)",
                      QUrl());
    std::unique_ptr<QObject> window(component.create());
    ASSERT_NE(window, nullptr) << component.errorString().toStdString();
    // The field belongs to the window's object tree, so this pointer is valid only as long as the
    // window lives.
    auto* field = window->property("field").value<kestrin::ui::ShortcutFieldItem*>();
    ASSERT_NE(field, nullptr);

    auto* access = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::Button);
    EXPECT_EQ(access->childCount(), 0) << "the texts and the clear button are the field's own";
    EXPECT_EQ(access->text(QAccessible::Name), "Launcher");
    EXPECT_EQ(access->text(QAccessible::Description), field->property("accessibleValue").toString());
    // Without this the comparison above would also pass for a field that ignored its shortcut and
    // described itself as not set.
    EXPECT_NE(access->text(QAccessible::Description), qtText(kestrin::Copy::Shortcuts::notSet()));
    EXPECT_EQ(access->text(QAccessible::Help), qtText(kestrin::Copy::Shortcuts::help()));
    ASSERT_NE(access->parent(), nullptr);
    // The Rectangle is given the Pane role for this check, so the field's place in the
    // accessibility tree can be recognised.
    EXPECT_EQ(access->parent()->role(), QAccessible::Pane);

    auto* actions = access->actionInterface();
    ASSERT_NE(actions, nullptr);
    const QString clear = qtText(kestrin::Copy::Shortcuts::clear());
    // The list is compared with its order: press comes first, clear second.
    EXPECT_EQ(actions->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(), clear}));
    actions->doAction(clear);
    const auto changes = window->property("changes").toList();
    ASSERT_EQ(changes.size(), 1);
    EXPECT_TRUE(changes.front().isNull());

    // Not set: nothing to clear, and pressing records.
    field->setProperty("shortcut", QVariant::fromValue(nullptr));
    EXPECT_EQ(access->text(QAccessible::Description), qtText(kestrin::Copy::Shortcuts::notSet()));
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(field->property("recording").toBool());
    EXPECT_EQ(access->text(QAccessible::Description), qtText(kestrin::Copy::Shortcuts::recording()));
    // Press is a toggle: the same action that started recording ends it.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(field->property("recording").toBool());
}

}  // namespace
