/*
 * Keeps a tray icon's picture and tooltip in step with its mark and the desktop's look. Each
 * change runs `redraw()`, which starts again from the untouched template, so marks never pile up.
 */
#include "KestrinUI/WindowPieces/TrayGlyph.h"

#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "KestrinUI/Tokens/DesktopLook.h"
#include "KestrinUI/WindowPieces/TrayInk.h"

namespace kestrin::ui {

TrayGlyph::TrayGlyph(QSystemTrayIcon* icon, QImage templateImage, QString description, QObject* parent)
    : QObject(parent),
      icon_(icon),
      template_(std::move(templateImage)),
      description_(std::move(description)) {
    connect(DesktopLook::instance(), &DesktopLook::darkChanged, this, &TrayGlyph::redraw);
    redraw();
}

void TrayGlyph::setMark(std::optional<StatusGlyph::Mark> mark) {
    mark_ = mark;
    redraw();
}

void TrayGlyph::redraw() {
    // The mark is cut into the template's shape first, so that the panel's form covers both.
    const auto marked = StatusGlyph::marked(template_, mark_, description_, Qt::black);
    // The tray's colour is asked for at each redraw, not kept from the last one.
    glyph_ = {TrayInk::onPanel(marked.image, TrayInk::trayForeground()), marked.description};
    // `icon_` turns null when the tray icon is destroyed; `glyph_` is still brought up to date.
    if (!icon_) return;
    icon_->setIcon(QIcon(QPixmap::fromImage(glyph_.image)));
    icon_->setToolTip(glyph_.description);
}

}  // namespace kestrin::ui
