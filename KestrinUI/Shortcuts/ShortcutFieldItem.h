#pragma once
#include <QtQml/qqmlregistration.h>
#include <QQuickItem>

namespace kestrin::ui {

// The shortcut field's item as assistive technologies see it: one element without children,
// named `title`, whose value text is `value` and whose help is `hint`, with the press action
// (`pressed`) and, while `clearable`, a second action named `clearName` (`cleared`). Qt Quick's
// Accessible offers neither named actions nor a help text, so this item brings its own interface.
// The QML side still sets `Accessible.role` on it: that makes the item count for Qt Quick's tree.
class ShortcutFieldItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY textsChanged)
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY textsChanged)
    Q_PROPERTY(QString hint READ hint WRITE setHint NOTIFY textsChanged)
    Q_PROPERTY(QString clearName READ clearName WRITE setClearName NOTIFY textsChanged)
    Q_PROPERTY(bool clearable READ clearable WRITE setClearable NOTIFY clearableChanged)

public:
    explicit ShortcutFieldItem(QQuickItem* parent = nullptr);

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QString value() const { return value_; }
    void setValue(const QString& value);
    QString hint() const { return hint_; }
    void setHint(const QString& hint);
    QString clearName() const { return clearName_; }
    void setClearName(const QString& name);
    bool clearable() const { return clearable_; }
    void setClearable(bool clearable);

signals:
    void textsChanged();
    void clearableChanged();
    // An assistive technology pressed the field, or asked to clear it.
    void pressed();
    void cleared();

private:
    QString title_;
    QString value_;
    QString hint_;
    QString clearName_;
    bool clearable_ = false;
};

}  // namespace kestrin::ui
