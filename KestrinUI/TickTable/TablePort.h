#pragma once
#include <cstdint>
#include <functional>

namespace kestrin::ui::TickTable {

// What the tick table's coordinator asks of the list view that shows the rows. The view keeps its
// own row count (what it was last told) and at most one selected row (-1: none); it reports every
// change of its selection, its own or asked for, to the coordinator's `selectionDidChange`.
struct TablePort {
    std::function<std::int64_t()> rowCount;
    std::function<std::int64_t()> selectedRow;
    std::function<void(std::int64_t row)> select;  // exactly that row
    std::function<void()> deselectAll;
    std::function<void(std::int64_t count)> noteRowCount;  // rows added or removed at the end
    std::function<void(std::int64_t count)> reload;        // every row view made again
    std::function<void()> refill;                          // the live row views show their rows afresh
    std::function<void(std::int64_t row)> scrollTo;        // the least scrolling that shows the row
    std::function<std::int64_t()> clickedRow;              // of the last click, -1 below the rows
};

}  // namespace kestrin::ui::TickTable
