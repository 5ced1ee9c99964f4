#pragma once
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "KestrinUI/WindowPieces/StatusGlyph.h"

class QSystemTrayIcon;

namespace kestrin::ui {

// A tray icon from a template image (only its alpha counts) with an optional `StatusGlyph` mark,
// drawn for the panel it sits on (`TrayInk`: the tray's own colour, else an outlined form), not in
// the application's look; drawn again when the desktop's look flips, as panels often follow it.
// The description becomes the icon's tooltip. Main thread only.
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
