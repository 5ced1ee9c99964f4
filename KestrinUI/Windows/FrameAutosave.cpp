/*
 * Remembers a window's unmaximized frame and whether it was maximized, and reads both back for a
 * later run. Each geometry or state change is only noted in `frame_` and `states_` and restarts a
 * timer; when the window has been still for the delay, `write()` settles the place and stores what
 * differs from the last write.
 */
#include "KestrinUI/Windows/FrameAutosave.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWindow>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

namespace kestrin::ui {
namespace {

std::string frameKeyOf(const QString& name) {
    return "NSWindow Frame " + name.toStdString();
}

std::string maximizedKeyOf(const QString& name) {
    return "NSWindow Maximized " + name.toStdString();
}

// A state whose frame says nothing of where the window stands unmaximized.
constexpr Qt::WindowStates notNormal = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;

// Takes exactly four whole numbers, x, y, width and height: "100 80 900 600" is a frame, while a
// missing number or a width of 0 gives none.
std::optional<QRect> parsed(const std::string& text) {
    const auto parts = QString::fromStdString(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4) return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok) return std::nullopt;
    }
    const QRect frame(values[0], values[1], values[2], values[3]);
    if (frame.isEmpty()) return std::nullopt;
    return frame;
}

bool onAScreen(const QPoint& point) {
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QScreen* screen) { return screen->availableGeometry().contains(point); });
}

}  // namespace

FrameAutosave::Place FrameAutosave::saved(const platform::Defaults& defaults, const std::string& domain,
                                          const QString& name) {
    Place place{std::nullopt, defaults.boolean(domain, maximizedKeyOf(name)).value_or(false)};
    const auto text = defaults.string(domain, frameKeyOf(name));
    if (!text) return place;
    const auto frame = parsed(*text);
    // A frame saved on a screen since unplugged is dropped: "2000 80 900 600" has its centre at x
    // 2449, off a lone screen 1920 wide. The maximized flag is kept even then.
    if (frame && onAScreen(frame->center())) place.frame = frame;
    return place;
}

FrameAutosave::FrameAutosave(QWindow& window, platform::Defaults defaults, std::string domain,
                             const QString& name, std::shared_ptr<Scheduler> scheduler)
    : QObject(&window),
      defaults_(std::move(defaults)),
      domain_(std::move(domain)),
      frameKey_(frameKeyOf(name)),
      maximizedKey_(maximizedKeyOf(name)),
      scheduler_(std::move(scheduler)),
      frame_(window.geometry()),
      states_(window.windowStates()),
      settled_{frame_.isEmpty() ? std::nullopt : std::optional(frame_),
               states_.testFlag(Qt::WindowMaximized)},
      written_(settled_) {
    const auto follow = [this, &window] { changed(window.geometry(), window.windowStates()); };
    for (const auto signal :
         {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(&window, signal, this, follow);
    connect(&window, &QWindow::windowStateChanged, this, follow);
}

// A change still waiting for its timer is written now, or the last move before closing would be
// lost. `write()` uses the noted frame and states, not the window, which is already being
// destroyed when it deletes this child.
FrameAutosave::~FrameAutosave() {
    if (!due_) return;
    due_->cancel();
    write();
}

FrameAutosave::Place FrameAutosave::place() const {
    Place now = settled_;
    // Minimized, a maximized window still says so; full screen, it says nothing either way.
    if (!states_.testFlag(Qt::WindowFullScreen)) now.maximized = states_.testFlag(Qt::WindowMaximized);
    // In any other state the last settled frame stands, so maximizing a 900 by 600 window to 1920
    // by 1080 keeps 900 by 600 to return to.
    if (!(states_ & notNormal) && !frame_.isEmpty()) now.frame = frame_;
    return now;
}

void FrameAutosave::changed(const QRect& frame, Qt::WindowStates states) {
    frame_ = frame;
    states_ = states;
    // Dragging sends a stream of changes; each one cancels the pending write, so only the last
    // leads to one.
    if (due_) due_->cancel();
    due_ = scheduler_->after(settle, [this] {
        // Cleared so that the destructor does not take a finished timer for a pending write.
        due_.reset();
        write();
    });
}

void FrameAutosave::write() {
    // Decided once the window has stood still: a window manager reports a maximized window's new
    // frame and its new state in either order.
    settled_ = place();
    if (settled_ == written_) return;
    try {
        if (const auto& frame = settled_.frame; frame && frame != written_.frame) {
            defaults_.set(domain_, frameKey_,
                          QStringLiteral("%1 %2 %3 %4")
                              .arg(frame->x())
                              .arg(frame->y())
                              .arg(frame->width())
                              .arg(frame->height())
                              .toStdString());
            // Noted only after `set` returns: if it throws, `written_` keeps the old value and the
            // next write tries again. The frame and the flag are noted apart, so a failure on the
            // second does not repeat the first.
            written_.frame = frame;
        }
        if (settled_.maximized != written_.maximized) {
            defaults_.set(domain_, maximizedKey_, settled_.maximized);
            written_.maximized = settled_.maximized;
        }
    } catch (const std::system_error&) {
        // The frame is a convenience: a window placed by the window manager at the next run is
        // no failure to report.
    }
}

}  // namespace kestrin::ui
