/*
 * Tests what an area's tile shows and says while it is busy, and how the list of tiles changes.
 * The busy state travels in a QVariant: an invalid one means idle, and otherwise it holds a
 * fraction or the unknown state. Static functions turn it into a bar width, a flag and a spoken
 * text. The list model compares each new list with its rows by id and reports only the
 * differences, so views can keep their tiles.
 */
#include <gtest/gtest.h>

#include <limits>

#include "KestrinUI/FlowShell/AreaListModel.h"
#include "KestrinUI/FlowShell/AreaTile.h"

namespace {

using kestrin::ui::AreaBusy;
using kestrin::ui::AreaListModel;
using kestrin::ui::AreaTile;
using kestrin::ui::FlowArea;

QVariant fraction(double share) {
    return QVariant::fromValue(AreaBusy::of(share));
}

const QVariant unknown = QVariant::fromValue(AreaBusy::unknown());
// A default QVariant is invalid, which is how idle is told apart from a fraction of 0.
const QVariant idle;

TEST(AreaBusy, EqualityIsPlainForFractions) {
    EXPECT_EQ(AreaBusy::of(0.5), AreaBusy::of(0.5));
    EXPECT_NE(AreaBusy::of(0.5), AreaBusy::of(0.25));
    EXPECT_EQ(AreaBusy::unknown(), AreaBusy::unknown());
    EXPECT_NE(AreaBusy::of(0), AreaBusy::unknown());
    // NaN is not equal to itself, and the comparison passes that on instead of treating two such
    // states as the same.
    const auto nan = AreaBusy::of(std::numeric_limits<double>::quiet_NaN());
    EXPECT_NE(nan, nan);
}

TEST(AreaTile, BarAndSpokenValue) {
    const double infinity = std::numeric_limits<double>::infinity();
    // A full bar is 24 wide and a known fraction gets at least 3. The width is capped but the text
    // is not: 2 fills the bar and still says 200%. For 0.426 the width is 10.224 and 42.6 is
    // spoken as 43. A percentage too large for a 64-bit integer falls back to unknown.
    const struct {
        const char* name;
        QVariant busy;
        QVariant count;
        double width;
        bool showsFraction;
        QString spoken;
    } cases[] = {
        {"idle without a count says nothing", idle, {}, 0, false, ""},
        {"idle with a count says the count", idle, 2, 0, false, "2 files"},
        {"unknown with a count", unknown, 3, 24, false, "In progress, 3 files"},
        {"a fraction rounds half away from zero", fraction(0.426), {}, 24 * 0.426, true, "43% done"},
        {"nothing done still shows a cap", fraction(0), {}, 3, true, "0% done"},
        {"beyond done fills the bar", fraction(2), {}, 24, true, "200% done"},
        {"zero count says nothing", fraction(0.5), 0, 12, true, "50% done"},
        {"negative count says nothing", fraction(0.5), -3, 12, true, "50% done"},
        {"NaN counts as unknown",
         fraction(std::numeric_limits<double>::quiet_NaN()),
         {},
         24,
         false,
         "In progress"},
        {"infinity counts as unknown", fraction(-infinity), {}, 24, false, "In progress"},
        {"a percentage beyond 64 bits counts as unknown", fraction(1e300), {}, 24, false, "In progress"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(AreaTile::barWidth(c.busy), c.width);
        EXPECT_EQ(AreaTile::showsFraction(c.busy), c.showsFraction);
        // The count's text is always passed in, even as "0 files" for a missing count, so spoken()
        // has to decide from the count itself whether to use it.
        EXPECT_EQ(AreaTile::spoken(c.busy, c.count, QString::number(c.count.toInt()) + " files"), c.spoken);
    }
}

TEST(AreaTile, CountsFromOneAndShortcutsForTheFirstNine) {
    EXPECT_FALSE(AreaTile::showsCount({}));
    EXPECT_FALSE(AreaTile::showsCount(0));
    EXPECT_FALSE(AreaTile::showsCount(-3));
    EXPECT_TRUE(AreaTile::showsCount(1));
    QStringList shortcuts;
    // The index starts at 0 and the key at 1, so index 8 gives Ctrl+9 and index 9 gives nothing.
    for (int index = 0; index < 12; ++index) shortcuts << AreaTile::shortcut(index);
    EXPECT_EQ(shortcuts, QStringList({"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5", "Ctrl+6", "Ctrl+7",
                                      "Ctrl+8", "Ctrl+9", "", "", ""}));
}

// Two areas with one id but different bumps stand for the same tile with new content.
FlowArea area(const QString& id, qint64 bumps = 0) {
    return {id, id.toUpper(), "folder", {}, {}, {}, bumps};
}

// Reads the rows through the role, as a view would, so the order seen is the model's public one.
QStringList ids(const AreaListModel& model) {
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list << model.data(model.index(row), AreaListModel::AreaRole).value<FlowArea>().id;
    return list;
}

// Tiles keep their delegates: a new list moves, inserts, removes and updates rows, never resets.
TEST(AreaListModel, KeepsRowsByIdAcrossChanges) {
    AreaListModel model;
    model.setAreas(QList<FlowArea>{area("a"), area("b"), area("c")});
    int resets = 0, moves = 0, inserts = 0, removes = 0, updates = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::rowsMoved, [&] { ++moves; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++removes; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++updates; });

    // From a, b, c the shortest way is to drop b, move c above a, update a and add d: one signal
    // of each kind.
    model.setAreas(QList<FlowArea>{area("c"), area("a", 1), area("d")});
    EXPECT_EQ(ids(model), QStringList({"c", "a", "d"}));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(removes, 1) << "b";
    EXPECT_EQ(moves, 1) << "c to the top";
    EXPECT_EQ(inserts, 1) << "d";
    EXPECT_EQ(updates, 1) << "a's bumps";

    // The counters keep running, so 1 here means that no further update was sent.
    model.setAreas(QList<FlowArea>{area("c"), area("a", 1), area("d")});
    EXPECT_EQ(updates, 1) << "the same list changes nothing";

    model.setAreas(QList<FlowArea>{area("x"), area("x")});
    EXPECT_EQ(ids(model), QStringList({"x", "x"})) << "equal ids are kept as given";
    model.setAreas(QList<FlowArea>{});
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
