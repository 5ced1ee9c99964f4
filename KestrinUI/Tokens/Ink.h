#pragma once
#include <QtQml/qqmlregistration.h>

#include "KestrinUI/Tokens/TokenSet.h"

namespace kestrin::ui {

// Text and symbol colours, and the fixed ones the same in both looks.
class Ink : public TokenSet {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY changed)
    Q_PROPERTY(QColor onAccent READ onAccent NOTIFY changed)
    Q_PROPERTY(QColor danger READ danger NOTIFY changed)
    Q_PROPERTY(QColor onDanger READ onDanger NOTIFY changed)
    // Text over a scrim.
    Q_PROPERTY(QColor onScrim READ onScrim CONSTANT)
    // The letter on an app's placeholder icon, dark on the accent's tile.
    Q_PROPERTY(QColor placeholderLetter READ placeholderLetter CONSTANT)

public:
    using TokenSet::TokenSet;
    QColor primary() const { return color(Token::inkPrimary); }
    QColor secondary() const { return color(Token::inkSecondary); }
    QColor tertiary() const { return color(Token::inkTertiary); }
    QColor onAccent() const { return color(Token::inkOnAccent); }
    QColor danger() const { return color(Token::inkDanger); }
    // Text on a danger-coloured fill.
    QColor onDanger() const { return color(Token::inkOnDanger); }
    QColor onScrim() const;
    QColor placeholderLetter() const;
};

}  // namespace kestrin::ui
