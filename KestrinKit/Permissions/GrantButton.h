#pragma once
#include <vector>

namespace kestrin {

// The buttons of the permission guide.
enum class GrantButton { openSettings, quitAndReopen };

// `quitAndReopen` alone when the flag is set; else `quitAndReopen` then `openSettings`.
std::vector<GrantButton> grantButtons(bool flag);

}  // namespace kestrin
