#include "KestrinUI/WindowPieces/TrayGlyph.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "KestrinUI/Environment/DesktopLook.h"
#include "KestrinUI/Tokens/Ink.h"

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
    const QColor ink = Ink().primary();
    QImage tinted = template_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    tinted.setDevicePixelRatio(template_.devicePixelRatio());
    {
        QPainter painter(&tinted);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(0, 0), tinted.deviceIndependentSize()), ink);
    }
    glyph_ = StatusGlyph::marked(tinted, mark_, description_, ink);
    if (!icon_) return;
    icon_->setIcon(QIcon(QPixmap::fromImage(glyph_.image)));
    icon_->setToolTip(glyph_.description);
}

}  // namespace kestrin::ui
