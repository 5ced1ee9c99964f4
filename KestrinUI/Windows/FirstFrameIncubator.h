#pragma once
#include <QObject>
#include <QQmlIncubationController>

class QQuickWindow;

namespace kestrin::ui {

// Makes what views create ahead of need (a list's rows beyond its view, incubated objects) in
// short slices from the event loop, and only once `window` has drawn its first frame, so nothing
// made ahead delays that frame. An engine without a controller makes such objects at once. Set it
// on the engine before the window's content completes. Main thread.
class FirstFrameIncubator final : public QObject, public QQmlIncubationController {
    Q_OBJECT

public:
    explicit FirstFrameIncubator(QQuickWindow& window);

protected:
    void incubatingObjectCountChanged(int count) override;

private:
    void schedule();

    bool drawn_ = false;
    bool scheduled_ = false;
};

}  // namespace kestrin::ui
