#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace kestrin::ui {

// Where a scroll area stands so that the item holding the keyboard focus shows: the least
// scrolling that shows the item with `margin` around it, the item's top first when it is taller
// than the view, never past the content's ends.
class FocusScrollMath : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The new contentY for an item from `top` to `bottom` in content coordinates, in a view
    // `viewHeight` high standing at `contentY` over content `contentHeight` high.
    Q_INVOKABLE static double contentY(double top, double bottom, double contentY, double viewHeight,
                                       double contentHeight, double margin);
};

}  // namespace kestrin::ui
