#pragma once
#include <variant>
#include <vector>

namespace kestrin {

// Why a named shortcut clashes: other names of the app use the same keys, or the system does.
template <typename Name>
struct ShortcutConflict {
    struct SameAs {
        std::vector<Name> names;  // ascending
        friend bool operator==(const SameAs&, const SameAs&) = default;
    };
    struct System {
        friend bool operator==(const System&, const System&) = default;
    };

    std::variant<SameAs, System> value;

    static ShortcutConflict sameAs(std::vector<Name> names) { return {SameAs{std::move(names)}}; }
    static ShortcutConflict system() { return {System{}}; }

    friend bool operator==(const ShortcutConflict&, const ShortcutConflict&) = default;
};

}  // namespace kestrin
