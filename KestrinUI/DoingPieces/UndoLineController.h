#pragma once
#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QObject>
#include <memory>
#include <optional>

#include "KestrinUI/Core/Scheduler.h"
#include "KestrinUI/DoingPieces/UndoNote.h"

namespace kestrin::ui {

// The note an undo line shows and its clock. A note that appears is announced (unless the view is
// drawn off screen) and expires after `UndoNote::lifetime` when it is still the one shown; a note
// that goes, for any reason, disarms the clock. Undo clears the note, then takes the action back.
class UndoLineController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString noteId READ noteId NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool offscreen READ offscreen WRITE setOffscreen NOTIFY offscreenChanged)

public:
    // The clock is the shared live scheduler unless given.
    explicit UndoLineController(QObject* parent = nullptr);
    UndoLineController(std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);
    ~UndoLineController() override;

    const std::optional<UndoNote>& note() const { return note_; }
    void setNote(std::optional<UndoNote> note);

    bool shown() const { return note_.has_value(); }
    QString noteId() const { return note_ ? note_->id : QString(); }
    QString text() const { return note_ ? note_->text : QString(); }
    bool offscreen() const { return offscreen_; }
    void setOffscreen(bool offscreen);

    // A fresh note; `undo` is a function.
    Q_INVOKABLE void show(const QString& text, const QJSValue& undo);
    Q_INVOKABLE void clear();
    // Clears the note, then runs its undo; nothing while no note is shown.
    Q_INVOKABLE void undo();

signals:
    void changed();
    void offscreenChanged();

private:
    void appear();

    std::shared_ptr<Scheduler> scheduler_;
    std::optional<Scheduler::Handle> expiry_;
    std::optional<UndoNote> note_;
    bool offscreen_ = false;
};

}  // namespace kestrin::ui
