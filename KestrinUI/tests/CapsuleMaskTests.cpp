/*
 * Checks that a capsule takes points by its round ends, not by its bounding box, and that an empty
 * size takes none.
 */
#include <gtest/gtest.h>

#include "KestrinUI/Controls/CapsuleMask.h"

namespace {

// The 100 by 30 pill has end radius 15: (1, 1) lies about 19.8 from the end's centre (15, 15), (5,
// 8) only about 12.2.
TEST(CapsuleMask, TakesPointsInsideTheCapsuleOnly) {
    const QSizeF pill(100, 30);
    const struct {
        const char* name;
        QPointF point;
        bool expect;
    } cases[] = {
        {"centre", {50, 15}, true},
        {"on the straight edge", {50, 0}, true},
        {"left end's middle", {0, 15}, true},
        {"bounding box corner", {1, 1}, false},
        {"just inside the round end", {5, 8}, true},
        {"outside", {101, 15}, false},
        {"above", {50, -1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kestrin::ui::CapsuleMask::inside(pill, c.point), c.expect);
    }
    EXPECT_FALSE(kestrin::ui::CapsuleMask::inside(QSizeF(0, 0), {0, 0}));
}

}  // namespace
