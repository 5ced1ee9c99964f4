#pragma once
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "KestrinUI/WindowPieces/StatusGlyph.h"

class QSystemTrayIcon;

namespace kestrin::ui {

// A tray icon from a template image (only its alpha counts), drawn in the look's primary ink with
// an optional `StatusGlyph` mark, and drawn again when the look flips: Linux trays do not tint
// template images themselves. The description becomes the icon's tooltip. Main thread only.
class TrayGlyph : public QObject {
    Q_OBJECT

public:
    TrayGlyph(QSystemTrayIcon* icon, QImage templateImage, QString description, QObject* parent = nullptr);

    void setMark(std::optional<StatusGlyph::Mark> mark);
    const StatusGlyph::Glyph& glyph() const { return glyph_; }

private:
    void redraw();

    QPointer<QSystemTrayIcon> icon_;
    QImage template_;
    QString description_;
    std::optional<StatusGlyph::Mark> mark_;
    StatusGlyph::Glyph glyph_;
};

}  // namespace kestrin::ui
