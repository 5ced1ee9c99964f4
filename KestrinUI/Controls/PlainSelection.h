#pragma once
#include <QtQml/qqmlregistration.h>
#include <QClipboard>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>

namespace kestrin::ui {

// Every clipboard gets a selectable text's selection as the user reads it, without the characters
// `UnbrokenPaths` lays a path out with: `PlainSelection { text: root }`. Qt's text item puts its
// selection on the X primary selection (what a middle click pastes) itself, as shown, word joiners
// and all, so that a pasted path or link would not work; whenever a clipboard this program holds
// carries the text's selection so, it is set again as `plain`.
class PlainSelection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* text READ text WRITE setText NOTIFY textChanged)

public:
    explicit PlainSelection(QObject* parent = nullptr);

    // The selection of `text` (a text item: its `text`, `selectionStart` and `selectionEnd`) as the
    // user reads it, also where the selection begins or ends inside what lays out one character.
    static QString plain(const QQuickItem& text);

    QQuickItem* text() const { return text_; }
    void setText(QQuickItem* text);

signals:
    void textChanged();

private:
    void clipboardChanged(QClipboard::Mode mode);

    QPointer<QQuickItem> text_;
};

}  // namespace kestrin::ui
