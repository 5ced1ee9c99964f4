#pragma once
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace support {

// Runs the Qt event loop until `done`, or 20 seconds as a guard against a hang; the work under
// test takes milliseconds, so the guard never decides a passing run.
inline bool spinUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    check.start(1);
    QTimer::singleShot(std::chrono::seconds(20), &loop, &QEventLoop::quit);
    if (!done()) loop.exec();
    return done();
}

}  // namespace support
