#pragma once
#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include "KestrinUI/Services/LiveMacCalls.h"
#include "KestrinUI/System/MacCalls.h"

namespace kestrin::ui {

// A `MacCalls` record as QML reaches it (`Environment.macCalls.open(url)`): the calls a view
// makes, forwarded to the record, so a test's recording record stands in for the live one.
class MacCallsHandle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("system calls come from the environment")
    Q_PROPERTY(bool isLive READ isLive CONSTANT)

public:
    explicit MacCallsHandle(MacCalls calls, QObject* parent = nullptr);
    // The one handle over LiveMacCalls::shared(), owned by C++.
    static MacCallsHandle* live();

    const MacCalls& calls() const { return calls_; }
    bool isLive() const { return calls_.isLive; }

    Q_INVOKABLE void openLoginItems() const { calls_.openLoginItems(); }
    Q_INVOKABLE void quit() const { calls_.quit(); }
    // The record's calls, which tell the window asked in when nothing opened what was asked.
    Q_INVOKABLE void open(const QUrl& url) const;
    Q_INVOKABLE void reveal(const QList<QUrl>& files) const;
    // Puts `text` on the pasteboard as plain text, replacing what it held.
    Q_INVOKABLE void copyText(const QString& text) const;

private:
    MacCalls calls_;
};

}  // namespace kestrin::ui
