/*
 * Presents the item to assistive technologies as a button with its own texts and actions. The
 * first item constructed installs a factory, through which Qt obtains a FieldInterface for an item
 * when it needs one. The interface keeps no copies and reads title, value, hint and state from the
 * item at each query. Actions travel the other way, as the item's pressed and cleared signals, and
 * whoever connects to those does the work.
 */
#include "KestrinUI/Shortcuts/ShortcutFieldItem.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQuickWindow>

namespace kestrin::ui {
namespace {

class FieldInterface : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit FieldInterface(ShortcutFieldItem* field) : QAccessibleObject(field) {}

    // The static_cast holds because fieldInterface builds this class only for a ShortcutFieldItem.
    ShortcutFieldItem* field() const { return static_cast<ShortcutFieldItem*>(object()); }

    QWindow* window() const override { return field()->window(); }

    // The nearest item above that counts for Qt Quick's tree, else the window.
    QAccessibleInterface* parent() const override {
        auto* window = field()->window();
        for (auto* item = field()->parentItem(); item; item = item->parentItem()) {
            // The content item stands for the window itself, so the walk ends there and the window
            // is reported as parent.
            if (window && item == window->contentItem()) break;
            if (auto* found = QAccessible::queryAccessibleInterface(item)) return found;
        }
        return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name:
                return field()->title();
            case QAccessible::Description:
                // The value goes out as the description, which is why setValue announces
                // DescriptionChanged.
                return field()->value();
            case QAccessible::Help:
                return field()->hint();
            default:
                return {};
        }
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !field()->isVisible();
        state.disabled = !field()->isEnabled();
        state.focusable = true;
        state.focused = field()->hasActiveFocus();
        return state;
    }
    QRect rect() const override {
        // Scene coordinates are relative to the window, while accessibility wants screen ones: a
        // field at (20, 30) in a window at (100, 200) is reported at (120, 230). Fractional edges
        // round outward, so the whole field stays covered.
        const auto scene = field()->mapRectToScene(field()->boundingRect()).toAlignedRect();
        auto* window = field()->window();
        return window ? scene.translated(window->mapToGlobal(QPoint(0, 0))) : scene;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The explicit cast matters: the action interface is the second base, so its address
        // differs from that of the first, and a void* carries no type to correct it later.
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return QAccessibleObject::interface_cast(type);
    }

    QStringList actionNames() const override {
        QStringList names{pressAction()};
        if (field()->clearable()) names << field()->clearName();
        return names;
    }
    QString localizedActionDescription(const QString& name) const override {
        // Qt knows descriptions only for its own action names; the clear action's name is the
        // item's own text and describes itself.
        return name == pressAction() ? QAccessibleActionInterface::localizedActionDescription(name) : name;
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            // A client may act on a list of names it fetched earlier, so `clearable` is checked
            // again below. Unknown names do nothing.
            emit field()->pressed();
        } else if (field()->clearable() && name == field()->clearName()) {
            emit field()->cleared();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* fieldInterface(const QString&, QObject* object) {
    auto* field = qobject_cast<ShortcutFieldItem*>(object);
    // Null tells Qt that this factory does not handle the object, so others can. Qt owns the
    // interface returned.
    return field ? new FieldInterface(field) : nullptr;
}

void tell(ShortcutFieldItem* field, QAccessible::Event change) {
    // Skips building the event when no assistive technology is listening.
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(field, change);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

ShortcutFieldItem::ShortcutFieldItem(QQuickItem* parent) : QQuickItem(parent) {
    // The static initializer runs once per process, however many fields are created.
    static const bool installed = [] {
        QAccessible::installFactory(&fieldInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void ShortcutFieldItem::setTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    emit textsChanged();
    tell(this, QAccessible::NameChanged);
}

void ShortcutFieldItem::setValue(const QString& value) {
    if (value == value_) return;
    value_ = value;
    emit textsChanged();
    tell(this, QAccessible::DescriptionChanged);
}

void ShortcutFieldItem::setHint(const QString& hint) {
    if (hint == hint_) return;
    hint_ = hint;
    // Sends no accessibility event; the new hint is read at the next query for the help text.
    emit textsChanged();
}

void ShortcutFieldItem::setClearName(const QString& name) {
    if (name == clearName_) return;
    clearName_ = name;
    emit textsChanged();
}

void ShortcutFieldItem::setClearable(bool clearable) {
    if (clearable == clearable_) return;
    clearable_ = clearable;
    emit clearableChanged();
}

}  // namespace kestrin::ui
