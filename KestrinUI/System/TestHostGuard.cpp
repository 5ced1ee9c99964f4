/*
 * Ends the process through `qFatal`, naming the call that reached the guard.
 */
#include "KestrinUI/System/TestHostGuard.h"

#include <QtGlobal>

namespace kestrin::ui {

void stopUnderTestHost(const QString& call) {
    qFatal("%s under the test host: a test reached the live system calls", qUtf8Printable(call));
}

}  // namespace kestrin::ui
