#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "PorvalisCore/Grid/GridLogic.h"

namespace porvalis {

// What the grid shows when its filter leaves no card: the notice and its one button, if any.
struct EmptyFilterNotice {
    enum class Action { none, showAll, checkAgain };

    std::string symbol;
    std::string title;
    std::string line;
    Action action = Action::none;

    // The first matching row: any filter but updates, a check under way, a failed check (`slow`:
    // failed only as the servers answered too slowly), else everything up to date, checked at
    // `checkedAt` (none: `now`) as a short time of day in the family's formatting locale and the
    // local time zone.
    static EmptyFilterNotice make(GridLogic::Filter filter, bool checking, bool failed,
                                  std::optional<std::chrono::system_clock::time_point> checkedAt,
                                  std::chrono::system_clock::time_point now, bool slow = false);
    // The title of the button for `action`; empty for none.
    static std::string actionTitle(Action action);

    friend bool operator==(const EmptyFilterNotice&, const EmptyFilterNotice&) = default;
};

}  // namespace porvalis
