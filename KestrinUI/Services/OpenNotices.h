#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWindow>
#include <functional>
#include <vector>

#include "KestrinUI/System/MacCalls.h"

class QQmlEngine;
class QJSEngine;
class QQuickItem;

namespace kestrin::ui {

// What the user asked to open (a link, a folder, a mail, an app) and no program opened, or that
// was refused: the callers of the system calls report it here with the window it was asked in, and
// that window's `OpenNotice` shows it until it is closed or the next report comes. A window without
// one (the tray's panel, a sheet) cannot show it: what was asked there is told in the nearest
// window it belongs to that shows notices, else the main window. Main thread.
class OpenNotices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The notice's text; empty while there is none.
    Q_PROPERTY(QString text READ text NOTIFY changed)
    // The window it was asked in; null: every window shows it.
    Q_PROPERTY(QWindow* window READ window NOTIFY changed)
    // What the notice offers to copy instead (a mail's text); empty: nothing.
    Q_PROPERTY(QString copyable READ copyable NOTIFY changed)
    // The titles of what a refusal offers to do about it, in order (take).
    Q_PROPERTY(QStringList offers READ offerTitles NOTIFY changed)

public:
    // A way out of a refusal, beside Close: its button's title and what it does.
    struct Offer {
        QString title;
        std::function<void()> run;
    };

    static OpenNotices& instance();
    // The one instance, for QML; it stays owned by C++.
    static OpenNotices* create(QQmlEngine*, QJSEngine*);

    const QString& text() const { return text_; }
    QWindow* window() const { return window_; }
    const QString& copyable() const { return copyable_; }
    QStringList offerTitles() const;

    // Nothing opened `target`, given as the user knows it (the link, the folder's path).
    Q_INVOKABLE void report(const QString& target, QWindow* window, const QString& copyable = {});
    Q_INVOKABLE void dismiss();
    // Closes the notice, then runs its offer at `index`; an index it has not does nothing.
    Q_INVOKABLE void take(int index);
    // `view` (an `OpenNotice`) shows the notices of the window it is in, whichever window that is
    // when one comes; it counts until it is destroyed.
    Q_INVOKABLE void addView(QQuickItem* view);

    // Something asked to open was refused: shows `text`, which says what and why, for the window
    // that has the focus when the refusal comes (which may follow a check of some seconds) where it
    // shows notices. A refusal asked in the tray's panel comes once the main window has been
    // brought up, before the desktop has moved the focus to it: it shows there. `offers` are its
    // buttons before Close.
    static void tellRefused(const QString& text, std::vector<Offer> offers = {});

    // The answer for something asked to open now (`MacCalls::tellWindow`): when no program took
    // `target`, reports it (and `copyable`) for the window that has the focus now, or, when that
    // window has closed by the time of the answer or shows no notices, for the nearest open window
    // it belongs to that does, else the main window ("main").
    static MacCalls::Done tellWindow(const QString& target, const QString& copyable = {});

signals:
    void changed();

private:
    OpenNotices() = default;
    void show(QString text, QWindow* window, QString copyable, std::vector<Offer> offers = {});
    // The window a notice asked in `asked` shows in: `asked` or the nearest window it belongs to
    // that is open and holds a view, else the main window; null (every window) without one.
    QWindow* shownIn(QWindow* asked) const;

    QString text_;
    QPointer<QWindow> window_;
    QString copyable_;
    std::vector<Offer> offers_;
    std::vector<QPointer<QQuickItem>> views_;
};

}  // namespace kestrin::ui
