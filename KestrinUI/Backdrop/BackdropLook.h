#pragma once
#include <QtQml/qqml.h>
#include <QObject>

namespace kestrin::ui {

// How the window backdrop draws: the opacities of its gradient's two ends, the accent glow's
// opacity and blending, and whether the desktop's blur shows behind it. Where the desktop offers no
// blur the gradient is opaque, as under reduced transparency, so the window never shows raw
// desktop through it; drawn into an image it is opaque too, so the picture does not depend on what
// lies behind the window.
struct BackdropLook {
    Q_GADGET
    Q_PROPERTY(double topOpacity MEMBER topOpacity CONSTANT)
    Q_PROPERTY(double bottomOpacity MEMBER bottomOpacity CONSTANT)
    Q_PROPERTY(double glowOpacity MEMBER glowOpacity CONSTANT)
    Q_PROPERTY(bool screenBlend MEMBER screenBlend CONSTANT)
    Q_PROPERTY(bool blur MEMBER blur CONSTANT)

public:
    double topOpacity = 1;
    double bottomOpacity = 1;
    double glowOpacity = 0.22;
    bool screenBlend = false;  // else normal
    bool blur = false;

    static BackdropLook of(bool reduceTransparency, bool offscreen, bool dark, bool blurAvailable);
    friend bool operator==(const BackdropLook&, const BackdropLook&) = default;
};

// `BackdropLook.of(…)` in QML.
class BackdropLookTable : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(BackdropLook)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE kestrin::ui::BackdropLook of(bool reduceTransparency, bool offscreen, bool dark,
                                             bool blurAvailable) const {
        return BackdropLook::of(reduceTransparency, offscreen, dark, blurAvailable);
    }
};

// Makes `BackdropLook` a value type QML can hold.
struct BackdropLookValue {
    Q_GADGET
    QML_FOREIGN(kestrin::ui::BackdropLook)
    QML_VALUE_TYPE(backdropLook)
};

}  // namespace kestrin::ui
