#pragma once
#include <QString>

namespace kestrin::ui {

// The one stop for a live system call made under the test host: a fatal error reading
// "<call> under the test host: a test reached the live system calls".
[[noreturn]] void stopUnderTestHost(const QString& call);

// Stops with `call` when `testHost` is set; otherwise returns.
inline void guardTestHost(bool testHost, const QString& call) {
    if (testHost) stopUnderTestHost(call);
}

}  // namespace kestrin::ui
