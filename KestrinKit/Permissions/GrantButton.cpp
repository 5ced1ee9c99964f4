/*
 * Picks the permission guide's buttons; quitAndReopen comes first either way.
 */
#include "KestrinKit/Permissions/GrantButton.h"

namespace kestrin {

std::vector<GrantButton> grantButtons(bool flag) {
    if (flag) return {GrantButton::quitAndReopen};
    return {GrantButton::quitAndReopen, GrantButton::openSettings};
}

}  // namespace kestrin
