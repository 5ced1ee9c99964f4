#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

class QClipboard;

namespace kestrin::ui {

// The pasteboard a done card's Copy writes to, over a clipboard: `Pasteboard {}` is the
// application's clipboard; tests hand the card an object with the same two calls instead.
class Pasteboard : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit Pasteboard(QObject* parent = nullptr);
    Pasteboard(QClipboard* board, QObject* parent);

    Q_INVOKABLE void clearContents();
    // Replaces the contents with `text` as plain text.
    Q_INVOKABLE void setString(const QString& text);

private:
    QPointer<QClipboard> board_;
};

}  // namespace kestrin::ui
