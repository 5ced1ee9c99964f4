#pragma once
#include <QColor>
#include <QImage>
#include <QString>
#include <optional>

namespace kestrin::ui {

// Marks a tray icon with a small paused or attention badge cut into its lower right corner.
struct StatusGlyph {
    enum class Mark { paused, attention };

    struct Glyph {
        QImage image;
        QString description;
    };

    // Without a mark: the image itself and its description. With one: a copy with a round hole
    // punched into the lower right (u = height / 18 points; the hole reaches half a unit past the
    // bottom and, on a square image, the right edge) and in it a dot (attention) or two bars
    // (paused) in `ink`, described as the name followed by ", paused" or ", needs attention".
    // `TrayGlyph` marks the template in black and then draws the whole for the panel.
    static Glyph marked(const QImage& image, std::optional<Mark> mark, const QString& description,
                        const QColor& ink);
};

}  // namespace kestrin::ui
