/*
 * Announces first and emits the signal after, so listeners follow the alert.
 */
#include "KestrinUI/DoingPieces/Announcer.h"

#include "KestrinUI/DoingPieces/Announce.h"

namespace kestrin::ui {

void Announcer::say(const QString& text) {
    Announce::say(text);
    emit said(text);
}

}  // namespace kestrin::ui
