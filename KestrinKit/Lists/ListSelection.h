#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

namespace kestrin {

// Keyboard and mouse selection in a vertical list: a cursor row, the chosen rows and the anchor of
// a Shift range. A `highlight` list chooses the highlighted rows and keeps them among the listed
// ones; a `ticks` list chooses ticked rows apart from the cursor, and its ticks outlive filtering.
// A plain value for the view that owns it; `Row` needs equality and std::hash.
template <typename Row>
class ListSelection {
public:
    enum class Kind { highlight, ticks };

    std::vector<Row> rows;
    std::optional<Row> current;
    std::unordered_set<Row> selected;
    std::optional<Row> anchor;

    explicit ListSelection(Kind kind) : kind_(kind) {}

    Kind kind() const { return kind_; }

    // Replaces the listed rows and brings cursor, choice and anchor in line with them.
    void setRows(std::vector<Row> newRows) {
        rows = std::move(newRows);
        if (kind_ == Kind::ticks) {
            if (!currentIndex()) resetCursorToFirst();
            return;
        }
        std::erase_if(selected, [this](const Row& row) { return !indexOf(row); });
        if (currentIndex()) {
            if (selected.empty()) selected = {*current};
            return;
        }
        resetCursorToFirst();
        selected.clear();
        if (current) selected.insert(*current);
    }

    std::optional<std::size_t> currentIndex() const { return current ? indexOf(*current) : std::nullopt; }

    // The chosen rows that are listed, in row order.
    std::vector<Row> selectedRows() const {
        std::vector<Row> chosen;
        for (const Row& row : rows)
            if (selected.contains(row)) chosen.push_back(row);
        return chosen;
    }

    // Moves the cursor to the row; extending chooses the range from the anchor to the row.
    void select(const Row& row, bool extending) {
        current = row;
        if (extending) {
            const auto base = indexOf(anchor.value_or(row));
            const auto target = indexOf(row);
            if (base && target) {
                const auto [lo, hi] = std::minmax(*base, *target);
                if (kind_ == Kind::highlight) selected.clear();
                for (std::size_t at = lo; at <= hi; ++at) selected.insert(rows[at]);
                return;
            }
        }
        anchor = row;
        if (kind_ == Kind::highlight) selected = {row};
    }

    // An arrow key: the cursor moves by `step` rows and stops at either end.
    void move(std::int64_t step, bool extending) {
        if (rows.empty()) return;
        const auto base = static_cast<std::int64_t>(currentIndex().value_or(0));
        const auto last = static_cast<std::int64_t>(rows.size()) - 1;
        // Compared before adding, so that no step overflows.
        const auto target = step > last - base ? last : step < -base ? 0 : base + step;
        select(rows[static_cast<std::size_t>(target)], extending);
    }

    void selectEnd(bool first, bool extending) {
        if (rows.empty()) return;
        select(first ? rows.front() : rows.back(), extending);
    }

    // A mouse click on a listed row; Shift (extending) wins over Command (toggling).
    void click(const Row& row, bool extending, bool toggling) {
        if (!indexOf(row)) return;
        if (extending) {
            select(row, true);
        } else if (!toggling) {
            select(row, false);
        } else if (kind_ == Kind::ticks) {
            if (!selected.erase(row)) selected.insert(row);
            current = row;
            anchor = row;
        } else if (selected.contains(row) && selected.size() >= 2) {
            selected.erase(row);
            current = nearestSelected(indexOf(row).value_or(0));
            anchor = current;
        } else {
            // The last highlighted row stays: a highlight list never toggles down to nothing.
            selected.insert(row);
            current = row;
            anchor = current;
        }
    }

    void toggle(const Row& row) { click(row, false, true); }

    void selectIfListed(const Row& row) {
        if (indexOf(row)) select(row, false);
    }

    // Chooses every listed row the predicate accepts; ticks of rows not listed stay.
    void selectAll(const std::function<bool(const Row&)>& accepts) {
        if (kind_ == Kind::highlight) selected.clear();
        for (const Row& row : rows)
            if (accepts(row)) selected.insert(row);
        if (!current && !rows.empty()) current = rows.front();
    }

    // Flips every listed row; chosen rows that are not listed stay chosen.
    void invert() {
        for (const Row& row : rows)
            if (!selected.erase(row)) selected.insert(row);
        if (kind_ == Kind::highlight && (!current || !selected.contains(*current))) {
            const auto chosen = selectedRows();
            current = chosen.empty() ? std::nullopt : std::optional<Row>(chosen.front());
        }
        anchor = current;
    }

    void clear() {
        selected.clear();
        if (kind_ == Kind::highlight && current) selected.insert(*current);
        anchor = current;
    }

    friend bool operator==(const ListSelection& a, const ListSelection& b) {
        return a.kind_ == b.kind_ && a.rows == b.rows && a.current == b.current && a.selected == b.selected &&
               a.anchor == b.anchor;
    }

private:
    std::optional<std::size_t> indexOf(const Row& row) const {
        const auto found = std::find(rows.begin(), rows.end(), row);
        if (found == rows.end()) return std::nullopt;
        return static_cast<std::size_t>(found - rows.begin());
    }

    void resetCursorToFirst() {
        current = rows.empty() ? std::nullopt : std::optional<Row>(rows.front());
        anchor = current;
    }

    // The highlighted row closest to position p; the earlier one on a tie.
    std::optional<Row> nearestSelected(std::size_t p) const {
        std::optional<Row> nearest;
        std::size_t best = 0;
        for (std::size_t q = 0; q < rows.size(); ++q) {
            if (!selected.contains(rows[q])) continue;
            const std::size_t distance = q > p ? q - p : p - q;
            if (!nearest || distance < best) {
                nearest = rows[q];
                best = distance;
            }
        }
        return nearest;
    }

    Kind kind_;
};

}  // namespace kestrin
