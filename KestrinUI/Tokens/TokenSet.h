#pragma once
#include <QColor>
#include <QObject>

#include "KestrinUI/Core/Token.h"

namespace kestrin::ui {

// The base of the colour singletons: every colour re-resolves, and `changed` fires, when the
// desktop's appearance changes.
class TokenSet : public QObject {
    Q_OBJECT

public:
    explicit TokenSet(QObject* parent = nullptr);

    // The token's colour in the desktop's current appearance.
    static QColor color(Token token);

signals:
    void changed();
};

}  // namespace kestrin::ui
