#pragma once
#include <map>
#include <unordered_set>
#include <vector>

#include "KestrinKit/Shortcuts/Shortcut.h"
#include "KestrinKit/Shortcuts/ShortcutConflict.h"

// Finds the clashes among an app's named shortcuts and with the system's enabled hot keys.
namespace kestrin::ShortcutConflicts {

// An entry only for the names in conflict. Names that share keys each list the others, and such a
// clash within the app wins over one with the system.
template <typename Name>
std::map<Name, ShortcutConflict<Name>> find(const std::map<Name, Shortcut>& bindings,
                                            const std::unordered_set<Shortcut>& system) {
    std::map<Name, ShortcutConflict<Name>> conflicts;
    for (const auto& [name, shortcut] : bindings) {
        std::vector<Name> others;  // ascending, as the map is
        for (const auto& [other, otherShortcut] : bindings)
            if (other != name && otherShortcut == shortcut) others.push_back(other);
        if (!others.empty())
            conflicts.emplace(name, ShortcutConflict<Name>::sameAs(std::move(others)));
        else if (system.contains(shortcut))
            conflicts.emplace(name, ShortcutConflict<Name>::system());
    }
    return conflicts;
}

}  // namespace kestrin::ShortcutConflicts
