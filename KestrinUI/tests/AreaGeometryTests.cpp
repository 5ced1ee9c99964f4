/*
 * Checks the arithmetic behind picking an area. Two drag points become a rectangle in coordinates
 * shared by all screens, which is cut to the screens and then shifted into each screen's own space
 * for drawing. The badge and the hint are placed from the size of their text and kept 8 from the
 * edges.
 */
#include "KestrinUI/AreaPicker/AreaGeometry.h"

#include <gtest/gtest.h>

#include "KestrinUI/tests/QtPrinters.h"

namespace {

namespace AreaGeometry = kestrin::ui::AreaGeometry;

// The second screen is 200 shorter, so the space below y 600 to the right of x 1280 belongs to no
// screen.
const QList<QRectF> twoScreens{QRectF(0, 0, 1280, 800), QRectF(1280, 0, 1024, 600)};

TEST(AreaGeometry, AFinishedDragAnswersItsPartOnTheScreens) {
    struct Case {
        const char* what;
        QPointF from;
        QPointF to;
        std::optional<QRectF> answer;
    };
    // Both sides must reach 4. The drag across both screens leaves pieces of 80 by 200 and 120 by
    // 100, and the answer is the box around them, 200 by 200.
    const std::vector<Case> cases{
        {"a click", {100, 100}, {100, 100}, std::nullopt},
        {"3 by 100", {100, 100}, {103, 200}, std::nullopt},
        {"4 by 4", {100, 100}, {104, 104}, QRectF(100, 100, 4, 4)},
        {"backwards", {104, 104}, {100, 100}, QRectF(100, 100, 4, 4)},
        {"across both screens", {1200, 500}, {1400, 700}, QRectF(1200, 500, 200, 200)},
        {"partly off the screens", {-50, 700}, {100, 900}, QRectF(0, 700, 100, 100)},
        {"off every screen", {1300, 650}, {1400, 750}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AreaGeometry::answer(AreaGeometry::dragRect(c.from, c.to), twoScreens), c.answer);
    }
}

TEST(AreaGeometry, SelectionsAreDrawnInEachScreensOwnSpace) {
    const QRectF drag(1200, 500, 200, 200);
    EXPECT_EQ(AreaGeometry::onScreen(drag, {0, 0}), drag);
    EXPECT_EQ(AreaGeometry::onScreen(drag, {1280, 0}), QRectF(-80, 500, 200, 200));
}

TEST(AreaGeometry, BadgeAndHintStayInsideTheScreen) {
    const QRectF bounds(0, 0, 1280, 800);
    const QSizeF text(60, 14);
    struct Case {
        const char* what;
        QRectF selection;
        QRectF badge;
    };
    // The text grows by 16 and 8 to 76 by 22. Right-aligned under the first selection that gives x
    // 600 - 76 = 524 and y 400 + 8 = 408; near the bottom y stops at 800 - 22 - 8 = 770.
    const std::vector<Case> cases{
        {"below and right-aligned", QRectF(400, 300, 200, 100), QRectF(524, 408, 76, 22)},
        {"near the bottom left", QRectF(0, 780, 20, 20), QRectF(8, 770, 76, 22)},
        {"near the top right", QRectF(1270, 0, 10, 10), QRectF(1196, 18, 76, 22)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AreaGeometry::badge(c.selection, text, bounds), c.badge);
    }
    // Too wide to fit: the right bound wins; too tall: the top one does, whatever the selection.
    EXPECT_EQ(AreaGeometry::badge(QRectF(0, 0, 10, 10), QSizeF(1300, 14), bounds).x(), 1280 - 1316 - 8);
    for (const qreal y : {0.0, 400.0, 790.0}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(AreaGeometry::badge(QRectF(400, y, 10, 10), QSizeF(60, 900), bounds).y(), 8);
    }
    EXPECT_EQ(AreaGeometry::hint(QSizeF(200, 900), bounds).y(), 8);
    // Here the margins add 32 and 18, and the result is centred: (1280 - 232) / 2 = 524 and (800 -
    // 38) / 2 = 381.
    EXPECT_EQ(AreaGeometry::hint(QSizeF(200, 20), bounds), QRectF(524, 381, 232, 38));
}

}  // namespace
