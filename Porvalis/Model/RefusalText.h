#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "Porvalis/Model/OpenOutcome.h"

namespace porvalis {

// What the hub says when the copy at `url` of the app named `name` was not opened, or with `update`
// not updated, for the refusal `why` (isRefusal): the card's words, wherever the refusal is told (the
// window, `OpenApp`, the start from a launcher entry). Empty for an outcome that is no refusal.
std::string refusalText(std::string_view name, const std::filesystem::path& url, OpenOutcome why,
                        bool update = false);

}  // namespace porvalis
