#pragma once
#include <filesystem>
#include <optional>

namespace platform {

// Whether a user other than this one could change what a path holds. One entry is changeable by
// others when another user owns it (anyone but this user and root), when everyone may write to it
// (a sticky /tmp-like folder included), when its group may write to it and that group is not this
// user's own private group (named like the user, no other member, no other user's primary group),
// or when an ACL entry lets another user, or a group other than that private one, write to it.

// How far ahead the answer looks. `now`: a sticky folder (as /tmp) lets others change only what
// they own, so it does not count above an entry of this user's own. `later`: what the hub leaves
// behind to start later must not name a path another user could make once this user's own folder
// there is gone, so a folder others can write to counts, sticky or not.
enum class Horizon { now, later };

// The first of `path` (its symbolic links resolved) and each folder above it up to / that others
// can change; none when no other user can change any of them. A path that cannot be resolved, or
// that changes into a link while it is checked, is itself the answer: nothing can be said of it.
std::optional<std::filesystem::path> othersCanChange(const std::filesystem::path& path,
                                                     Horizon horizon = Horizon::later);

// The same for the whole app bundle `bundle`, as the hub runs its helpers and reads its settings,
// keys and Info.plist from there: the bundle folder and the folders above it as `othersCanChange`
// checks them, then every file, folder and link under its Contents, links not followed (a link is
// judged by its own owner, not by where it leads). The first found (under Contents in the order
// the folders list), or the entry that could not be read.
std::optional<std::filesystem::path> othersCanChangeBundle(const std::filesystem::path& bundle,
                                                           Horizon horizon = Horizon::later);

// Takes from every other user the ways the rule above names to change `tree` and what it holds:
// the group's and everyone's write permission go from each entry, and each ACL is cut back to the
// owner, group and other entries, a folder's default ACL removed, so that what the hub puts in
// place no one else can change, whatever modes its archive carried or its folder handed down.
// Links are neither followed nor changed: who can replace one is for its folder to say. Throws
// std::system_error naming the entry it could not change.
void keepFromOthers(const std::filesystem::path& tree);

// Makes the folder `folder` this user's alone, before anything is written into it: keepFromOthers,
// then mode 0700 (a setgid bit kept, for the group it hands down) set on the folder held open at its
// name, a link there not followed; then whether no other user can change that folder, or a folder
// above it, now (othersCanChange, Horizon::now). False when a step failed or others can change it:
// what is written there then may not stay as written.
bool keepForThisUserAlone(const std::filesystem::path& folder);

}  // namespace platform
