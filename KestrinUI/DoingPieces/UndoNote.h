#pragma once
#include <QString>
#include <functional>

namespace kestrin::ui {

// What the undo line shows: a sentence about what was done and how to take it back. Notes are equal
// exactly when their ids are; each note gets a fresh id, so equal texts are still two notes.
struct UndoNote {
    UndoNote(QString text, std::function<void()> undo);

    // How long a note stays up, in seconds.
    static constexpr double lifetime = 6.0;

    QString id;
    QString text;
    std::function<void()> undo;

    friend bool operator==(const UndoNote& a, const UndoNote& b) { return a.id == b.id; }
};

}  // namespace kestrin::ui
