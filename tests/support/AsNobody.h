#pragma once
#include <functional>

namespace support {

// Runs `work` in a child process as the unprivileged account nobody (uid and gid 65534, no other
// groups), whom modes bind as they bind any user and root not; true when it returned true. Needs
// root to change accounts: as anyone else it answers false without running `work`.
bool asNobody(const std::function<bool()>& work);

}  // namespace support
