#include "Porvalis/Updating/QuitWork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <atomic>
#include <memory>

namespace porvalis::QuitWork {

void finish(const std::function<void(std::function<void()> done)>& work) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // Posted to the application rather than to a loop of this call's own: the call is what wakes
    // the wait below, and the application outlives it, whatever the work's thread does afterwards.
    work([finished] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [finished] { *finished = true; }, Qt::QueuedConnection);
    });
    // Events, not a nested QEventLoop: a second quit request ends every running loop at once, which
    // would end the wait before the work.
    while (!*finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void atQuit(std::function<void(std::function<void()> done)> work) {
    auto* application = QCoreApplication::instance();
    QObject::connect(application, &QCoreApplication::aboutToQuit, application,
                     [work = std::move(work)] { finish(work); });
}

}  // namespace porvalis::QuitWork
