#pragma once
#include <QObject>
#include <QPointF>
#include <chrono>
#include <memory>

#include "KestrinUI/Core/QtScheduler.h"
#include "KestrinUI/Panels/PanelSurface.h"

namespace kestrin::ui {

// How the kit's floating panels come and go: a short fade-in with a spring grow from a slightly
// smaller size about an anchor, and a fade-out after which the panel is hidden. Every present and
// dismiss moves a generation on; a fade-out's delayed hide runs only while its generation is still
// the latest, so a late hide never hides a panel presented again meanwhile. Main thread only.
class PanelMotion : public QObject {
    Q_OBJECT

public:
    explicit PanelMotion(std::shared_ptr<Scheduler> scheduler = QtScheduler::shared(),
                         QObject* parent = nullptr);

    // A panel without content is not shown. A fully shown panel is only brought front.
    void present(PanelSurface& panel, bool makeKey, bool reduceMotion, double scale, QPointF anchor);
    void dismiss(PanelSurface& panel, bool reduceMotion);

    long generation() const { return generation_; }
    // The fade-out's length plus 20 ms: when the hide comes.
    static constexpr std::chrono::milliseconds hideDelay{220};

private:
    std::shared_ptr<Scheduler> scheduler_;
    long generation_ = 0;
};

}  // namespace kestrin::ui
