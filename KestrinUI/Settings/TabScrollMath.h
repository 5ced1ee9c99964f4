#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <vector>

class QScreen;

namespace kestrin::ui {

// The height rules of a settings page's scroll area. The page is compared unpadded with the limit:
// the 32 points of room under an overflowing page are added inside the scroll content only, so a
// page that fits never scrolls or fades, whatever page was shown before it.
class TabScrollMath : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The limit for the screens connected now; follows screens that come, go or change.
    Q_PROPERTY(double limit READ limit NOTIFY limitChanged)
    Q_PROPERTY(double bottomPadding MEMBER padding_ CONSTANT)
    Q_PROPERTY(double fade MEMBER fade_ CONSTANT)

public:
    explicit TabScrollMath(QObject* parent = nullptr);

    static constexpr double bottomPadding = 32;
    static constexpr double fadeHeight = 24;

    // The smallest available height minus 160, at most 600; 600 without a screen.
    static double limitFor(const std::vector<double>& availableHeights);
    Q_INVOKABLE static bool overflows(double contentHeight, double limit) { return contentHeight > limit; }
    // min(limit, max(contentHeight, 1)).
    Q_INVOKABLE static double viewHeight(double contentHeight, double limit);

    double limit() const { return limit_; }

signals:
    void limitChanged();

private:
    void watch(QScreen* screen);
    void update(const QScreen* removing = nullptr);
    double limit_ = 600;
    double padding_ = bottomPadding;
    double fade_ = fadeHeight;
};

}  // namespace kestrin::ui
