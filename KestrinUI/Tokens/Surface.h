#pragma once
#include <QtQml/qqmlregistration.h>

#include "KestrinUI/Tokens/TokenSet.h"

namespace kestrin::ui {

// Fills, rims, dividers, the window backdrop's ends and the card shadow.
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
    // A fixed colour from its number, for the rare view that needs one outside the tokens.
    Q_INVOKABLE QColor hex(quint32 rgb, double alpha) const;
};

}  // namespace kestrin::ui
