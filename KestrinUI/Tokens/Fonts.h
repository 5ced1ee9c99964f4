#pragma once
#include <QtQml/qqmlregistration.h>
#include <QFont>
#include <QObject>

namespace kestrin::ui {

// The family's fonts, in pixels, on the desktop's default sans-serif face: "rounded" has no face of
// its own here. Semibold is DemiBold, heavy is Black.
class Fonts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QFont roundedBold42 READ roundedBold42 CONSTANT)
    Q_PROPERTY(QFont roundedBold26 READ roundedBold26 CONSTANT)
    Q_PROPERTY(QFont roundedBold24 READ roundedBold24 CONSTANT)
    Q_PROPERTY(QFont semibold22 READ semibold22 CONSTANT)
    Q_PROPERTY(QFont roundedSemibold15 READ roundedSemibold15 CONSTANT)
    Q_PROPERTY(QFont roundedSemibold12 READ roundedSemibold12 CONSTANT)
    Q_PROPERTY(QFont semibold15 READ semibold15 CONSTANT)
    Q_PROPERTY(QFont semibold13 READ semibold13 CONSTANT)
    Q_PROPERTY(QFont semibold11 READ semibold11 CONSTANT)
    Q_PROPERTY(QFont semibold12 READ semibold12 CONSTANT)
    Q_PROPERTY(QFont medium12 READ medium12 CONSTANT)
    Q_PROPERTY(QFont regular13 READ regular13 CONSTANT)
    Q_PROPERTY(QFont regular11p5 READ regular11p5 CONSTANT)
    Q_PROPERTY(QFont regular12p5 READ regular12p5 CONSTANT)
    Q_PROPERTY(QFont regular12 READ regular12 CONSTANT)
    Q_PROPERTY(QFont regular10 READ regular10 CONSTANT)
    Q_PROPERTY(QFont medium11p5 READ medium11p5 CONSTANT)
    Q_PROPERTY(QFont monospaced13 READ monospaced13 CONSTANT)
    Q_PROPERTY(QFont monospaced11 READ monospaced11 CONSTANT)

public:
    using QObject::QObject;

    // A font of `pixels` (fractions allowed) and `weight` on the default face.
    static QFont font(double pixels, QFont::Weight weight);

    QFont roundedBold42() const { return font(42, QFont::Bold); }
    QFont roundedBold26() const { return font(26, QFont::Bold); }
    QFont roundedBold24() const { return font(24, QFont::Bold); }
    // The plain looks' heading, lines and captions, sized like the desktop's default controls.
    QFont semibold22() const { return font(22, QFont::DemiBold); }
    QFont regular12() const { return font(12, QFont::Normal); }
    QFont regular10() const { return font(10, QFont::Normal); }
    QFont roundedSemibold15() const { return font(15, QFont::DemiBold); }
    QFont roundedSemibold12() const { return font(12, QFont::DemiBold); }
    QFont semibold15() const { return font(15, QFont::DemiBold); }
    QFont semibold13() const { return font(13, QFont::DemiBold); }
    QFont semibold11() const { return font(11, QFont::DemiBold); }
    // `medium12` at semibold weight: pill buttons, chips and menu chips.
    QFont semibold12() const { return font(12, QFont::DemiBold); }
    QFont medium12() const { return font(12, QFont::Medium); }
    QFont regular13() const { return font(13, QFont::Normal); }
    QFont regular11p5() const { return font(11.5, QFont::Normal); }
    QFont regular12p5() const { return font(12.5, QFont::Normal); }
    QFont medium11p5() const { return font(11.5, QFont::Medium); }
    // The desktop's fixed-width face at the size of `regular13`, and smaller for long reports.
    QFont monospaced13() const { return monospaced(13); }
    QFont monospaced11() const { return monospaced(11); }

private:
    static QFont monospaced(int pixels);
};

}  // namespace kestrin::ui
