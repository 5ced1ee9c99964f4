#pragma once
#include <QString>
#include <functional>

#include "KestrinUI/System/MacCalls.h"

// The live `MacCalls` record: it calls the desktop through the kit's Qt Gui part, so only code that
// links KestrinUI reaches it.
namespace kestrin::ui::LiveMacCalls {

// The application's record, made once (thread-safe) as make(TestHost::isActive()). Its `board` is
// the clipboard when it is first made on the Gui application's thread, else null.
const MacCalls& shared();
// The live record with the given test-host flag; tests pass true to reach the guard. Its
// `tellWindow` is `tell`: by default `OpenNotices`, which shows it in the window asked in.
MacCalls make(bool testHost, std::function<MacCalls::Done(const QString& target)> tell = {});

}  // namespace kestrin::ui::LiveMacCalls
