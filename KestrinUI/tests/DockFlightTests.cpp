/*
 * Checks the geometry of a single flight between two rectangles, then the rules for keeping
 * several in the air. A flight is a value whose place is computed from its progress; the list
 * hands out an id at launch and needs that id again to land the flight.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "KestrinUI/Animated/DockFlight.h"
#include "KestrinUI/Animated/DockFlightList.h"

namespace {

using kestrin::ui::DockFlight;
using kestrin::ui::DockFlightList;

const QRectF from(0, 0, 40, 40);    // centre (20, 20)
const QRectF to(200, 100, 20, 20);  // centre (210, 110)

// The centre runs in a straight line and may pass its end, while scale and opacity stop at their
// last values: at 1.1 the x is 20 + 190 * 1.1 = 229, yet the scale stays 0.3. A return flight
// swaps the ends, so the same overshoot gives 20 - 19 = 1.
TEST(DockFlight, PlaceShrinksAndFadesAlongTheWay) {
    const struct {
        const char* name;
        bool back;
        qreal t;
        QPointF centre;
        qreal scale;
        qreal opacity;
    } cases[] = {
        {"start", false, 0, {20, 20}, 1, 1},
        {"halfway", false, 0.5, {115, 65}, 0.65, 1},
        {"fading", false, 0.8, {172, 92}, 0.44, 0.5},
        {"landed", false, 1, {210, 110}, 0.3, 0},
        {"overshoot passes the end", false, 1.1, {229, 119}, 0.3, 0},
        {"a return flight starts at the target, small and unseen", true, 0, {210, 110}, 0.3, 0},
        {"a return flight ends at the start, whole", true, 1, {20, 20}, 1, 1},
        {"a return flight's overshoot passes the start", true, 1.1, {1, 11}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto place = DockFlight(from, to, "app", c.back).place(c.t);
        EXPECT_NEAR(place.centre.x(), c.centre.x(), 1e-9);
        EXPECT_NEAR(place.centre.y(), c.centre.y(), 1e-9);
        EXPECT_NEAR(place.scale, c.scale, 1e-9);
        EXPECT_NEAR(place.opacity, c.opacity, 1e-9);
    }
}

TEST(DockFlight, AddingStopsAtTheLimitOrWhenTold) {
    QList<DockFlight> list;
    // Four additions are enough only while the limit is four or less, and the id checks below need
    // room for at least two.
    for (int i = 0; i < 4; ++i) list = DockFlight::adding(DockFlight(from, to, "app", false), list, false);
    EXPECT_EQ(list.size(), DockFlight::limit);
    EXPECT_TRUE(DockFlight::adding(DockFlight(from, to, "app", false), {}, true).isEmpty());
    EXPECT_NE(list.at(0).id, list.at(1).id) << "every flight has its own id";
    EXPECT_NE(list.at(0), list.at(1));
}

TEST(DockFlightList, LandingRemovesOnlyThatFlight) {
    DockFlightList flights;
    QSignalSpy counts(&flights, &DockFlightList::countChanged);
    const auto first = flights.launch(from, to, "app", false);
    const auto second = flights.launch(from, to, "app", false);
    EXPECT_EQ(flights.launch(from, to, "app", false, true), QString()) << "skipped launch";
    flights.land(first);
    ASSERT_EQ(flights.count(), 1);
    EXPECT_EQ(flights.flights().at(0).idText(), second);
    flights.land(first);
    EXPECT_EQ(flights.count(), 1) << "a second landing of the same id changes nothing";
    // Two launches and the first landing; the skipped launch and the repeated landing send no
    // signal.
    EXPECT_EQ(counts.count(), 3);
}

}  // namespace
