#pragma once
#include <QtQml/qqmlregistration.h>

#include "KestrinUI/Tokens/TokenSet.h"

namespace kestrin::ui {

// Fills, rims, dividers, the window backdrop's ends and the card shadow, and the fixed colours of
// rims, knobs, sheens, shadows, scrims and masks, the same in both looks.
class Surface : public TokenSet {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor card READ card NOTIFY changed)
    Q_PROPERTY(QColor cardStroke READ cardStroke NOTIFY changed)
    Q_PROPERTY(QColor hairline READ hairline NOTIFY changed)
    Q_PROPERTY(QColor windowTop READ windowTop NOTIFY changed)
    Q_PROPERTY(QColor windowBottom READ windowBottom NOTIFY changed)
    Q_PROPERTY(QColor rimLight READ rimLight NOTIFY changed)
    Q_PROPERTY(QColor fill READ fill NOTIFY changed)
    Q_PROPERTY(QColor fillStrong READ fillStrong NOTIFY changed)
    Q_PROPERTY(QColor fillEdge READ fillEdge NOTIFY changed)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY changed)
    // The outline of an accent-filled control: a switch's track, a chip, a tick box, a button.
    Q_PROPERTY(QColor rimOnAccent READ rimOnAccent CONSTANT)
    // The outline of a prominent pill button's accent fill, a touch brighter than `rimOnAccent`.
    Q_PROPERTY(QColor pillRimOnAccent READ pillRimOnAccent CONSTANT)
    // The outline of an accent-filled badge that carries a symbol.
    Q_PROPERTY(QColor badgeRim READ badgeRim CONSTANT)
    // The outline of a badge on a plain fill.
    Q_PROPERTY(QColor plainBadgeRim READ plainBadgeRim CONSTANT)
    // The outline of a colour swatch, seen on any colour.
    Q_PROPERTY(QColor swatchRim READ swatchRim CONSTANT)
    // A switch's or a slider's knob.
    Q_PROPERTY(QColor knob READ knob CONSTANT)
    // The outline of a slider's knob.
    Q_PROPERTY(QColor knobRim READ knobRim CONSTANT)
    // The light laid over an item under the pointer.
    Q_PROPERTY(QColor hoverSheen READ hoverSheen CONSTANT)
    // The bright middle of a shimmer's sweep.
    Q_PROPERTY(QColor shine READ shine CONSTANT)
    // The soft shadow under a lifted item.
    Q_PROPERTY(QColor liftShadow READ liftShadow CONSTANT)
    // What dims the view behind a modal card.
    Q_PROPERTY(QColor scrim READ scrim CONSTANT)
    // What dims the view behind a picture shown large, deeper than `scrim`.
    Q_PROPERTY(QColor viewerScrim READ viewerScrim CONSTANT)
    // Opaque paint for a shape that only masks or casts a shadow and is never seen itself.
    Q_PROPERTY(QColor mask READ mask CONSTANT)

public:
    using TokenSet::TokenSet;
    QColor card() const { return color(Token::surfaceCard); }
    QColor cardStroke() const { return color(Token::surfaceCardStroke); }
    QColor hairline() const { return color(Token::surfaceHairline); }
    QColor windowTop() const { return color(Token::surfaceWindowTop); }
    QColor windowBottom() const { return color(Token::surfaceWindowBottom); }
    QColor rimLight() const { return color(Token::surfaceRimLight); }
    QColor fill() const { return color(Token::surfaceFill); }
    QColor fillStrong() const { return color(Token::surfaceFillStrong); }
    QColor fillEdge() const { return color(Token::surfaceFillEdge); }
    QColor shadow() const { return color(Token::surfaceShadow); }
    QColor rimOnAccent() const;
    QColor pillRimOnAccent() const;
    QColor badgeRim() const;
    QColor plainBadgeRim() const;
    QColor swatchRim() const;
    QColor knob() const;
    QColor knobRim() const;
    QColor hoverSheen() const;
    QColor shine() const;
    QColor liftShadow() const;
    QColor scrim() const;
    QColor viewerScrim() const;
    QColor mask() const;
    // A fixed colour from its number, for the rare view that needs one outside the tokens.
    Q_INVOKABLE QColor hex(quint32 rgb, double alpha) const;
    // `color` at `alpha` (0 to 1) in place of its own: the accent's tints, a token seen through.
    Q_INVOKABLE QColor tint(const QColor& color, double alpha) const;
};

}  // namespace kestrin::ui
