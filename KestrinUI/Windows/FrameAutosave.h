#pragma once
#include <QObject>
#include <QRect>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "KestrinUI/Core/Scheduler.h"
#include "Platform/Defaults/Defaults.h"

class QWindow;

namespace kestrin::ui {

// A window's frame kept in the application's defaults under "NSWindow Frame <name>", as the
// platform the design assumes keeps a window's autosaved frame, so that the window opens where it
// stood at the last run, a relaunch after an update included. The value is "x y width height" of
// the window's area inside the window manager's frame, in desktop coordinates: what
// QWindow::setGeometry places, which a window manager's frame position would not be. The frame
// kept is the one the window has unmaximized: while it is maximized (or full screen, or minimized)
// the frame it had before stays, and "NSWindow Maximized <name>" says whether it is maximized, so
// that it reopens maximized and goes back to that frame when the user unmaximizes it. Main thread.
class FrameAutosave final : public QObject {
    Q_OBJECT

public:
    // How long the frame must stand still before it is written, so that a drag writes it once.
    static constexpr std::chrono::milliseconds settle{500};

    struct Place {
        std::optional<QRect> frame;  // unmaximized; none: the window manager places the window
        bool maximized = false;
        friend bool operator==(const Place&, const Place&) = default;
    };

    // Where the window named `name` stood: its frame when the centre of that frame still lies on a
    // screen's available area (otherwise none, and the window manager places it), and whether it
    // was maximized.
    static Place saved(const platform::Defaults& defaults, const std::string& domain, const QString& name);

    // Keeps `window`'s frame from now on, as a child of `window`: written once it has stood still
    // for `settle`, and at the latest when this object goes with its window. A relaunched copy reads
    // the defaults as soon as it starts, so the frame is written as it settles, not only at quit.
    FrameAutosave(QWindow& window, platform::Defaults defaults, std::string domain, const QString& name,
                  std::shared_ptr<Scheduler> scheduler);
    ~FrameAutosave() override;

    // The place as it would be kept now, for a window made again in this run: written once the
    // window has stood still.
    Place place() const;

private:
    void changed(const QRect& frame, Qt::WindowStates states);
    void write();

    platform::Defaults defaults_;
    std::string domain_;
    std::string frameKey_;
    std::string maximizedKey_;
    std::shared_ptr<Scheduler> scheduler_;
    // As the window last reported them: a window going away reports nothing more.
    QRect frame_;
    Qt::WindowStates states_;
    // The place it last stood still in, and what the defaults hold.
    Place settled_;
    Place written_;
    std::optional<Scheduler::Handle> due_;
};

}  // namespace kestrin::ui
