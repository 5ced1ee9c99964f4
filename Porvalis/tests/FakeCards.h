/*
 * Builds card views and bar buttons from plain QML values and passes them to MainControlLook::make
 * and BarButtonLook::make. QML thus sees the looks those functions yield and needs no second set
 * of rules. The object keeps no state: each call works from its arguments alone.
 */
#pragma once
#include <QObject>
#include <QVariant>
#include <QVariantMap>

#include "Porvalis/MainView/BarButtonLook.h"
#include "Porvalis/Pieces/MainControlLook.h"

namespace porvalis::test {

// Card views and bar buttons made up in QML tests and gallery entries, mapped by the same rules
// as the model's: `control({control: "ring", fraction: 0.4, stoppable: true, ...}, large)`.
class FakeCards : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Keys missing from the map read as an empty text or false. An unknown or missing "control"
    // leaves the view's default control in place.
    Q_INVOKABLE porvalis::MainControlLook control(const QVariantMap& card, bool large) const {
        CardView view;
        view.stateLine = card.value(QStringLiteral("stateLine")).toString().toStdString();
        view.controlLabel = card.value(QStringLiteral("label")).toString().toStdString();
        // Tested by presence, since the field is optional: an empty text counts as a given
        // progress value, while a missing key leaves it unset.
        if (card.contains(QStringLiteral("progressValue")))
            view.progressValue = card.value(QStringLiteral("progressValue")).toString().toStdString();
        const auto kind = card.value(QStringLiteral("control")).toString();
        const auto fraction = card.value(QStringLiteral("fraction"));
        if (kind == QLatin1String("ring")) {
            // A missing fraction and a null one both mean unknown progress, whereas 0 is a known
            // fraction. So {fraction: 0.4} gives 0.4 and {fraction: null} gives no value.
            view.control = CardView::Control::ring(fraction.isValid() && !fraction.isNull()
                                                       ? std::optional<double>(fraction.toDouble())
                                                       : std::nullopt,
                                                   card.value(QStringLiteral("stoppable")).toBool());
        } else if (kind == QLatin1String("install")) {
            view.control = CardView::Control::install();
        } else if (kind == QLatin1String("open")) {
            view.control = CardView::Control::open();
        } else if (kind == QLatin1String("update")) {
            view.control = CardView::Control::update();
        } else if (kind == QLatin1String("tryAgain")) {
            view.control = CardView::Control::tryAgain();
        }
        return MainControlLook::make(view, large);
    }

    // {title, prominent} of a bar button: "tryAgain" (count), "open" (name), "updateAll" (count),
    // "installAll", "stopAll", "checkAgain".
    Q_INVOKABLE QVariant barButton(const QString& kind, int count, const QString& name) const {
        using GridLogic::BarButton;
        // The last branch takes every other kind, so a mistyped name shows up as the check-again
        // button and not as an error. The count matters to three kinds and the name to "open"
        // alone. The fixed "id" is enough because the button's action is not run here.
        const auto button = kind == QLatin1String("tryAgain")     ? BarButton::tryAgain(count)
                            : kind == QLatin1String("open")       ? BarButton::open("id", name.toStdString())
                            : kind == QLatin1String("updateAll")  ? BarButton::updateAll(count)
                            : kind == QLatin1String("installAll") ? BarButton::installAll(count)
                            : kind == QLatin1String("stopAll")    ? BarButton::stopAll()
                                                                  : BarButton::checkAgain();
        const auto made = BarButtonLook::make(button);
        // The look's action stays behind; only these two values go to QML.
        return QVariantMap{{QStringLiteral("title"), made.title},
                           {QStringLiteral("prominent"), made.prominent}};
    }
};

}  // namespace porvalis::test
