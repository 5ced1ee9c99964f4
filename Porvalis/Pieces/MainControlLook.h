#pragma once
#include <QtQml/qqmlregistration.h>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include "PorvalisCore/Cards/CardView.h"

namespace porvalis {

// What a card's main control shows for its `CardView`: a titled pill button, a progress ring or
// nothing. The press itself never depends on it: the model's primary action decides.
struct MainControlLook {
    Q_GADGET
    QML_VALUE_TYPE(mainControlLook)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool prominent MEMBER prominent)
    Q_PROPERTY(bool large MEMBER large)
    Q_PROPERTY(double ringSize MEMBER ringSize)
    Q_PROPERTY(QVariant fraction MEMBER fraction)
    Q_PROPERTY(bool stoppable MEMBER stoppable)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(QString tooltip MEMBER tooltip)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString description MEMBER description)

public:
    QString kind = QStringLiteral("none");  // "install", "open", "update", "tryAgain", "ring", "none"
    QString title;                          // the pill's title; empty for the ring and none
    bool prominent = false;
    bool large = false;
    double ringSize = 0;  // 34 large, 28 small; 0 without a ring
    QVariant fraction;    // the ring's fraction, undefined when unknown
    bool stoppable = false;
    bool enabled = true;  // a ring only when stoppable
    QString tooltip;      // "Stop" on a stoppable ring
    QString name;         // the accessible name: the card's control label
    // The ring's accessible description (AT-SPI has no value for a button): the progress in
    // words, else the state line.
    QString description;

    static MainControlLook make(const CardView& view, bool large);

    friend bool operator==(const MainControlLook&, const MainControlLook&) = default;
};

}  // namespace porvalis
