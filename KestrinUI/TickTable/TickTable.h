#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The tick table's values: a long list with one chosen row, ticks and opening, of which only the
// rows on screen have views. The table is generic over the row identity `Id` (equality and
// std::hash) and the caller's row-set key `Key` (equality).
namespace kestrin::ui::TickTable {

template <typename Id>
struct Row {
    Id id;
    std::string kind;   // rows share recycled views only with rows of the same kind
    double height = 0;  // read only by a table without a fixed row height

    friend bool operator==(const Row&, const Row&) = default;
};

// The rows, shared rather than copied by every value of the table.
template <typename Id>
struct RowsBox {
    const std::vector<Row<Id>> rows;
};

// The chosen row, as the caller holds it: read afresh on every look, written only for the user's
// changes.
template <typename Id>
struct ChosenBinding {
    std::function<std::optional<Id>()> get;
    std::function<void(const std::optional<Id>&)> set;
};

// One value of the table, as its caller gives it on every update. The rows' content is the view
// layer's: a view shows a row from its id and `revision` alone.
//
// Under an unchanged `rowsKey` the table keeps the rows it has, whatever `box` holds: the key is
// the caller's promise that the rows are the same, and a caller that changes rows must change it.
template <typename Id, typename Key = std::string>
struct TableValue {
    std::shared_ptr<const RowsBox<Id>> box;
    std::optional<double> rowHeight;  // present: fixed heights, read only when the table is made
    std::optional<Key> rowsKey;       // absent: rows are compared one by one
    std::int64_t revision = 0;        // handed to the row views on every fill, never compared
    ChosenBinding<Id> chosen;
    bool selects = true;  // false: clicks on rows and Up and Down leave the chosen row alone
    std::optional<Id> scrollTo;
    std::function<void(const Id&)> onTick;
    std::function<void(const Id&)> onOpen;
};

}  // namespace kestrin::ui::TickTable
