#pragma once
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "KestrinUI/Core/QtScheduler.h"

namespace kestrin::ui {

class SelectionOverlay;

// Lets the user drag out a rectangle anywhere on the screens: one dimmed overlay per screen with a
// crosshair, the selection cut out of the dimming with its size, Escape or a right click to
// cancel. Points and the answer are in Qt's global space (origin top left, y down).
//
// On X11 the overlays bypass the window manager and stay above everything, and the window that
// was active before gets the focus back. On Wayland the overlays are ordinary full-screen
// windows: their stacking is the compositor's and the focus is not handed back.
class AreaSelector : public QObject {
    Q_OBJECT
public:
    struct Look {
        QColor accent;
        QString hint;  // shown at the centre of the screen under the pointer until the drag begins
    };
    using Done = std::function<void(std::optional<QRectF>)>;

    static constexpr std::chrono::milliseconds settle{90};

    explicit AreaSelector(std::shared_ptr<Scheduler> scheduler = QtScheduler::shared(),
                          QObject* parent = nullptr);
    ~AreaSelector() override;

    // Answers `done` once, in a later turn of the event loop: the picked rectangle (after
    // `settle`), or none when cancelled or too small. While a pick runs, another answers none at
    // once and leaves the running one alone.
    void pick(const Look& look, Done done);
    bool picking() const { return done_ != nullptr; }
    const std::vector<std::unique_ptr<SelectionOverlay>>& overlays() const { return overlays_; }

    // What the overlays report, in global points.
    void begin(QPointF point);
    void drag(QPointF point);
    void end(QPointF point);
    void cancel();

private:
    void finish(std::optional<QRectF> rect);
    void handBackFocus() const;

    std::shared_ptr<Scheduler> scheduler_;
    Done done_;
    std::vector<std::unique_ptr<SelectionOverlay>> overlays_;
    std::optional<QPointF> start_;
    std::optional<std::uint32_t> previousWindow_;
};

}  // namespace kestrin::ui
