#pragma once
#include <QtQml/qqmlregistration.h>

#include "KestrinUI/Tokens/TokenSet.h"

namespace kestrin::ui {

// Text and symbol colours.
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

public:
    using TokenSet::TokenSet;
    QColor primary() const { return color(Token::inkPrimary); }
    QColor secondary() const { return color(Token::inkSecondary); }
    QColor tertiary() const { return color(Token::inkTertiary); }
    QColor onAccent() const { return color(Token::inkOnAccent); }
    QColor danger() const { return color(Token::inkDanger); }
    // Text on a danger-coloured fill.
    QColor onDanger() const { return color(Token::inkOnDanger); }
};

}  // namespace kestrin::ui
