#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

class QKeyEvent;

namespace kestrin::ui {

// The keys a read-only text claims ahead of the window's shortcuts while it holds the focus: Copy and
// Select All, and nothing else, `ReadOnlyTextKeys { text: root }`. Qt 6.4's TextEdit leaves the
// shortcut override Qt sends ahead of a key accepted whatever the key, read-only or not, so that with
// its text selected no window shortcut (Quit, Settings, Escape) would fire. Copy puts the selection
// on the clipboard as the user reads it (`PlainSelection::plain`).
class ReadOnlyTextKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* text READ text WRITE setText NOTIFY textChanged)

public:
    using QObject::QObject;

    static bool claims(const QKeyEvent& key);

    QQuickItem* text() const { return text_; }
    void setText(QQuickItem* text);

signals:
    void textChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickItem> text_;
};

}  // namespace kestrin::ui
