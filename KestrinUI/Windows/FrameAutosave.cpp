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

std::string keyOf(const QString& name) {
    return "NSWindow Frame " + name.toStdString();
}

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

std::optional<QRect> FrameAutosave::saved(const platform::Defaults& defaults, const std::string& domain,
                                          const QString& name) {
    const auto text = defaults.string(domain, keyOf(name));
    if (!text) return std::nullopt;
    const auto frame = parsed(*text);
    if (!frame || !onAScreen(frame->center())) return std::nullopt;
    return frame;
}

FrameAutosave::FrameAutosave(QWindow& window, platform::Defaults defaults, std::string domain,
                             const QString& name, std::shared_ptr<Scheduler> scheduler)
    : QObject(&window),
      defaults_(std::move(defaults)),
      domain_(std::move(domain)),
      key_(keyOf(name)),
      scheduler_(std::move(scheduler)),
      frame_(window.geometry()),
      written_(frame_) {
    const auto follow = [this, &window] { changed(window.geometry()); };
    for (const auto signal :
         {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(&window, signal, this, follow);
}

FrameAutosave::~FrameAutosave() {
    if (!due_) return;
    due_->cancel();
    write();
}

void FrameAutosave::changed(const QRect& frame) {
    frame_ = frame;
    if (due_) due_->cancel();
    due_ = scheduler_->after(settle, [this] {
        due_.reset();
        write();
    });
}

void FrameAutosave::write() {
    if (frame_ == written_ || frame_.isEmpty()) return;
    try {
        defaults_.set(domain_, key_,
                      QStringLiteral("%1 %2 %3 %4")
                          .arg(frame_.x())
                          .arg(frame_.y())
                          .arg(frame_.width())
                          .arg(frame_.height())
                          .toStdString());
        written_ = frame_;
    } catch (const std::system_error&) {
        // The frame is a convenience: a window placed by the window manager at the next run is
        // no failure to report.
    }
}

}  // namespace kestrin::ui
