#pragma once
#include <cstdint>
#include <optional>
#include <variant>

namespace kestrin::ui {

// The four arrow keys of a list.
enum class Arrow { up, down, left, right };

// How a list's items are arranged, so that the arrow keys move the right way and by the right step.
struct ListLayout {
    struct Grid {
        std::int64_t columns;
        friend bool operator==(const Grid&, const Grid&) = default;
    };
    struct Column {
        friend bool operator==(const Column&, const Column&) = default;
    };
    struct Row {
        friend bool operator==(const Row&, const Row&) = default;
    };
    std::variant<Grid, Column, Row> value;

    static ListLayout grid(std::int64_t columns) { return {Grid{columns}}; }
    static ListLayout column() { return {Column{}}; }
    static ListLayout row() { return {Row{}}; }

    // The step of an arrow key in this layout; none where the layout leaves the key to others. A
    // grid of fewer than two columns steps by one item up and down.
    std::optional<std::int64_t> step(Arrow arrow) const;

    friend bool operator==(const ListLayout&, const ListLayout&) = default;
};

}  // namespace kestrin::ui
