/*
 * Gives each note a new UUID, which is all that equality looks at.
 */
#include "KestrinUI/DoingPieces/UndoNote.h"

#include "Platform/Text/Uuid.h"

namespace kestrin::ui {

UndoNote::UndoNote(QString text, std::function<void()> undo)
    : id(QString::fromStdString(platform::uuidString())), text(std::move(text)), undo(std::move(undo)) {}

}  // namespace kestrin::ui
