#pragma once
#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QObject>
#include <optional>

#include "KestrinUI/DoingPieces/CountedConfirm.h"

namespace kestrin::ui {

// The confirmation a view shows, or none: what `ConfirmCount` presents and what its card's buttons
// end. QML makes records with `ask` or `store`, passing `run` as a function.
class PendingConfirm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString id READ id NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)
    Q_PROPERTY(QString button READ button NOTIFY changed)
    Q_PROPERTY(bool returnConfirms READ returnConfirms NOTIFY changed)

public:
    using QObject::QObject;

    const std::optional<CountedConfirm>& value() const { return value_; }
    void set(std::optional<CountedConfirm> value);

    bool shown() const { return value_.has_value(); }
    QString id() const { return value_ ? value_->id : QString(); }
    QString title() const { return value_ ? value_->title : QString(); }
    QString line() const { return value_ ? value_->line : QString(); }
    QString button() const { return value_ ? value_->button : QString(); }
    bool returnConfirms() const { return value_ && value_->returnConfirms; }

    // A fresh record asked through its count.
    Q_INVOKABLE void ask(qint64 count, const QString& title, const QString& line, const QString& button,
                         bool returnConfirms, const QJSValue& run);
    // A fresh record shown whatever its count.
    Q_INVOKABLE void store(qint64 count, const QString& title, const QString& line, const QString& button,
                           bool returnConfirms, const QJSValue& run);
    // Ends the confirmation without running it.
    Q_INVOKABLE void dismiss();
    // Ends the confirmation, then runs it: a record that `run` stores is the one shown afterwards.
    Q_INVOKABLE void confirm();

signals:
    void changed();

private:
    static CountedConfirm make(qint64 count, const QString& title, const QString& line, const QString& button,
                               bool returnConfirms, const QJSValue& run);

    std::optional<CountedConfirm> value_;
};

}  // namespace kestrin::ui
