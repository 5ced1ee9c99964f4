#pragma once
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace kestrin::ui {

class PendingConfirm;

// An action on several items waiting for the user's word. Each record gets a fresh id, so two
// records made from equal values are two confirmations; the id is what the card is shown under.
struct CountedConfirm {
    CountedConfirm(qint64 count, QString title, QString line, QString button, bool returnConfirms,
                   std::function<void()> run);

    QString id;
    qint64 count = 0;  // decides whether to ask; never shown
    QString title;
    QString line;
    QString button;
    bool returnConfirms = false;
    std::function<void()> run;

    // More than one item: stores this record in `pending`, which shows it. Otherwise runs at once
    // and leaves `pending` as it is.
    void ask(PendingConfirm& pending) const;
};

}  // namespace kestrin::ui
