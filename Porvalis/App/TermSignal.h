#pragma once
#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace porvalis {

// SIGTERM as a Qt signal on the main thread: the handler only writes a byte to a pipe, whose
// reading end the event loop watches, since nothing else is safe inside a signal handler. One per
// process.
class TermSignal final : public QObject {
    Q_OBJECT

public:
    explicit TermSignal(QObject* parent = nullptr);
    ~TermSignal() override;

signals:
    void received();

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace porvalis
