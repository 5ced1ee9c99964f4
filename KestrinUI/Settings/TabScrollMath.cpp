/*
 * Keeps a height limit in step with the connected screens. Each screen is watched for geometry
 * changes, at construction or when it is added, and every such event recomputes the limit from all
 * screens. The signal goes out only when the result differs.
 */
#include "KestrinUI/Settings/TabScrollMath.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace kestrin::ui {

TabScrollMath::TabScrollMath(QObject* parent) : QObject(parent) {
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        update();
    });
    // screenRemoved arrives while the screen is still listed.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this](QScreen* screen) { update(screen); });
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
    update();
}

double TabScrollMath::limitFor(const std::vector<double>& availableHeights) {
    if (availableHeights.empty()) return 600;
    // The smallest screen decides: heights 1080 and 700 give 700 - 160 = 540, while 900 alone
    // gives 740, cut to 600.
    return std::min(*std::min_element(availableHeights.begin(), availableHeights.end()) - 160, 600.0);
}

double TabScrollMath::viewHeight(double contentHeight, double limit) {
    // Empty content still gets a height of 1; the limit is applied last, so it wins over that
    // minimum.
    return std::min(limit, std::max(contentHeight, 1.0));
}

void TabScrollMath::watch(QScreen* screen) {
    connect(screen, &QScreen::availableGeometryChanged, this, [this] { update(); });
}

// `removing` leaves out a screen that is going away but would still be counted.
void TabScrollMath::update(const QScreen* removing) {
    std::vector<double> heights;
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != removing) heights.push_back(screen->availableGeometry().height());
    const double limit = limitFor(heights);
    if (limit == limit_) return;
    limit_ = limit;
    emit limitChanged();
}

}  // namespace kestrin::ui
