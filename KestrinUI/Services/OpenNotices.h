#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWindow>

class QQmlEngine;
class QJSEngine;

namespace kestrin::ui {

// What the user asked to open (a link, a folder) and no program opened: the live system calls
// report it here with the window it was asked in, and that window's `OpenNotice` shows it until it
// is closed or the next report comes. Main thread.
class OpenNotices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The notice's text; empty while there is none.
    Q_PROPERTY(QString text READ text NOTIFY changed)
    // The window it was asked in; null: every window shows it.
    Q_PROPERTY(QWindow* window READ window NOTIFY changed)

public:
    static OpenNotices& instance();
    // The one instance, for QML; it stays owned by C++.
    static OpenNotices* create(QQmlEngine*, QJSEngine*);

    const QString& text() const { return text_; }
    QWindow* window() const { return window_; }

    // Nothing opened `target`, given as the user knows it (the link, the folder's path).
    Q_INVOKABLE void report(const QString& target, QWindow* window);
    Q_INVOKABLE void dismiss();

signals:
    void changed();

private:
    OpenNotices() = default;

    QString text_;
    QPointer<QWindow> window_;
};

}  // namespace kestrin::ui
