#include "KestrinUI/Windows/FirstFrameIncubator.h"

#include <QQuickWindow>

namespace kestrin::ui {

namespace {

// A third of a 60 Hz frame, as Qt's own window controller takes.
constexpr int sliceMilliseconds = 5;

}  // namespace

FirstFrameIncubator::FirstFrameIncubator(QQuickWindow& window) : QObject(&window) {
    // Swapped on the render thread; told here on the interface thread, once.
    connect(
        &window, &QQuickWindow::frameSwapped, this,
        [this] {
            drawn_ = true;
            if (incubatingObjectCount() > 0) schedule();
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void FirstFrameIncubator::incubatingObjectCountChanged(int count) {
    if (count > 0 && drawn_) schedule();
}

void FirstFrameIncubator::schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            scheduled_ = false;
            incubateFor(sliceMilliseconds);
            if (incubatingObjectCount() > 0) schedule();
        },
        Qt::QueuedConnection);
}

}  // namespace kestrin::ui
