#pragma once
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

namespace kestrin::ui {

// Tells when the X11 desktop (workspace) changes: a PropertyNotify of _NET_CURRENT_DESKTOP on the
// root window. Wayland tells clients nothing of the kind, so there it never fires. Main thread only.
class DesktopSwitchWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit DesktopSwitchWatch(QObject* parent = nullptr);
    ~DesktopSwitchWatch() override;

    // True while it watches; false away from X11.
    bool start();
    void stop();
    bool isWatching() const { return watching_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void switched();

private:
    bool watching_ = false;
    std::uint32_t root_ = 0;
    std::uint32_t atom_ = 0;
};

}  // namespace kestrin::ui
