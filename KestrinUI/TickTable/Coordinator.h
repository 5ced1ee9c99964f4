#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "KestrinUI/TickTable/TablePort.h"
#include "KestrinUI/TickTable/TickTable.h"

namespace kestrin::ui::TickTable {

// Keeps a list view in step with the table's values: takes new rows only when they changed,
// refills the live row views in place wherever the rows keep their shape, and keeps the view's
// selected row and the caller's chosen id in step both ways without echoing its own changes. One
// per table, made with the table; plain C++ on the main thread.
template <typename Id, typename Key = std::string>
class Coordinator {
public:
    using Value = TableValue<Id, Key>;
    using Rows = std::vector<Row<Id>>;

    // The keys the table answers itself; every other key is the view's own.
    enum class KeyPress { returnKey, enter, space, down, up, other };

    virtual ~Coordinator() = default;

    // Fixed heights with a row height, per-row heights without; chosen once, for the table's life.
    static std::unique_ptr<Coordinator> make(const std::optional<double>& rowHeight);

    // The table is made: from now on `table` is the view; takes the value, reloads, shows `chosen`.
    void attach(TablePort table, Value value) {
        table_ = std::move(table);
        take(std::move(value));
        table_->reload(numberOfRows());
        showChosen();
    }
    void detach() { table_.reset(); }

    // With a key, the rows changed exactly when the key did (an absent remembered key differs);
    // without one, when any row differs.
    bool rowsChanged(const Value& value) const {
        if (!value.rowsKey) return rowsOf(value) != rows_;
        return !rowsKey_ || !(*rowsKey_ == *value.rowsKey);
    }

    // Takes the rows and key only when they changed, the rest of the value always.
    void take(Value value) {
        if (rowsChanged(value)) {
            rows_ = rowsOf(value);
            rowsKey_ = value.rowsKey;
            placeMade_.reset();
        }
        value_ = std::move(value);
    }

    // The position of the id's first row.
    std::optional<std::int64_t> place(const Id& id) {
        if (!placeMade_) {
            placeMade_.emplace();
            for (std::size_t at = 0; at < rows_.size(); ++at)
                placeMade_->try_emplace(rows_[at].id, static_cast<std::int64_t>(at));
        }
        const auto found = placeMade_->find(id);
        if (found == placeMade_->end()) return std::nullopt;
        return found->second;
    }

    void update(Value value) {
        if (!table_) return;
        if (rowsChanged(value)) {
            const bool inPlace = keepsShape(rowsOf(value));
            take(std::move(value));
            settingSelection_ = true;
            if (inPlace) {
                if (table_->rowCount() != numberOfRows()) table_->noteRowCount(numberOfRows());
                settingSelection_ = false;
                refill();
            } else {
                table_->reload(numberOfRows());
                settingSelection_ = false;
            }
        } else {
            take(std::move(value));
            refill();
        }
        showChosen();
        scrollAsAsked();
    }

    void refill() {
        if (table_) table_->refill();
    }

    // Pushes the caller's chosen id into the view's selection; scrolls nothing.
    void showChosen() {
        if (!table_) return;
        std::int64_t target = -1;
        if (const auto id = chosenId())
            if (const auto at = place(*id)) target = *at;
        if (target == table_->selectedRow()) return;
        settingSelection_ = true;
        if (target < 0)
            table_->deselectAll();
        else
            table_->select(target);
        settingSelection_ = false;
    }

    std::optional<Id> selectedId() const {
        if (!table_) return std::nullopt;
        const auto row = table_->selectedRow();
        if (row < 0 || row >= numberOfRows()) return std::nullopt;
        return rows_[static_cast<std::size_t>(row)].id;
    }

    // The view's questions and reports.
    std::int64_t numberOfRows() const { return static_cast<std::int64_t>(rows_.size()); }
    virtual std::optional<double> heightOfRow(std::int64_t) const { return std::nullopt; }
    bool shouldSelectRow() const { return !value_ || value_->selects; }

    // Pulls the view's selection into `chosen`, unless the coordinator itself changed it.
    void selectionDidChange() {
        if (settingSelection_ || !value_) return;
        const auto now = selectedId();
        if (now == chosenId()) return;
        if (value_->chosen.set) value_->chosen.set(now);
    }

    // A click on a row chooses it when the table selects; a click below the rows clears the choice.
    void clicked() {
        if (!table_) return;
        const auto row = table_->clickedRow();
        if (row >= 0 && row < numberOfRows()) {
            if (shouldSelectRow()) table_->select(row);
        } else if (table_->selectedRow() >= 0) {
            table_->deselectAll();
        }
    }

    void doubleClicked() {
        if (!table_ || !value_) return;
        const auto row = table_->clickedRow();
        if (row < 0 || row >= numberOfRows()) return;
        if (value_->onOpen) value_->onOpen(rows_[static_cast<std::size_t>(row)].id);
    }

    // Return and Enter open, Space ticks, Up and Down move; consumed even when nothing happens.
    // With Command, Option or Control held (`modified`) no key is the table's.
    bool keyDown(KeyPress key, bool modified) {
        if (modified) return false;
        switch (key) {
            case KeyPress::returnKey:
            case KeyPress::enter:
                open();
                return true;
            case KeyPress::space:
                tick();
                return true;
            case KeyPress::down:
                move(1);
                return true;
            case KeyPress::up:
                move(-1);
                return true;
            case KeyPress::other:
                return false;
        }
        return false;
    }

    // Selects the row `delta` away, the first when none is selected, and stops at either end.
    void move(std::int64_t delta) {
        if (!table_ || rows_.empty()) return;
        if (value_ && !value_->selects) return;
        const auto selected = table_->selectedRow();
        const auto last = numberOfRows() - 1;
        const auto target = selected < 0 ? 0 : std::clamp(selected + delta, std::int64_t{0}, last);
        table_->select(target);
        table_->scrollTo(target);
    }

    void tick() {
        if (const auto id = selectedId(); id && value_ && value_->onTick) value_->onTick(*id);
    }
    void open() {
        if (const auto id = selectedId(); id && value_ && value_->onOpen) value_->onOpen(*id);
    }

    const Rows& rows() const { return rows_; }
    const std::optional<Value>& value() const { return value_; }
    bool settingSelection() const { return settingSelection_; }

protected:
    // Whether rows can be shown in the row views the table has: always with fixed heights.
    virtual bool keepsShape(const Rows&) const { return true; }

private:
    static Rows rowsOf(const Value& value) { return value.box ? value.box->rows : Rows{}; }

    std::optional<Id> chosenId() const {
        if (!value_ || !value_->chosen.get) return std::nullopt;
        return value_->chosen.get();
    }

    // A request is carried out once, as soon as its row is there; the same id never scrolls again.
    void scrollAsAsked() {
        if (!value_ || !value_->scrollTo || scrolledTo_ == value_->scrollTo) return;
        const auto at = place(*value_->scrollTo);
        if (!at) return;
        scrolledTo_ = value_->scrollTo;
        table_->scrollTo(*at);
    }

    std::optional<TablePort> table_;
    Rows rows_;
    std::optional<Key> rowsKey_;
    std::optional<std::unordered_map<Id, std::int64_t>> placeMade_;
    std::optional<Value> value_;
    std::optional<Id> scrolledTo_;
    bool settingSelection_ = false;
};

// A table whose rows have their own heights: new rows are shown in place only when they keep the
// count, kinds and heights of the rows before; otherwise the table reloads.
template <typename Id, typename Key = std::string>
class VaryingHeights : public Coordinator<Id, Key> {
public:
    using typename Coordinator<Id, Key>::Rows;

    std::optional<double> heightOfRow(std::int64_t row) const override {
        if (row < 0 || row >= this->numberOfRows()) return std::nullopt;
        return this->rows()[static_cast<std::size_t>(row)].height;
    }

protected:
    bool keepsShape(const Rows& next) const override {
        return std::equal(
            next.begin(), next.end(), this->rows().begin(), this->rows().end(),
            [](const Row<Id>& a, const Row<Id>& b) { return a.height == b.height && a.kind == b.kind; });
    }
};

template <typename Id, typename Key>
std::unique_ptr<Coordinator<Id, Key>> Coordinator<Id, Key>::make(const std::optional<double>& rowHeight) {
    if (rowHeight) return std::make_unique<Coordinator<Id, Key>>();
    return std::make_unique<VaryingHeights<Id, Key>>();
}

}  // namespace kestrin::ui::TickTable
