#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform::ApplicationBus {

// Asks a running app to come forward through org.freedesktop.Application.Activate on the session
// bus, as a desktop launcher does: on the bus name `name` (an app's bundle identifier), under the
// object path made from it (dots as slashes), with no platform data. Only a name whose owner is
// one of `processes` counts, and the call goes to that owner's own connection, so another copy of
// the app, or a program that took the name, is never asked. False when there is no session bus,
// the owner is none of them or the call fails; waits at most two seconds for the answer.
bool activate(const std::string& name, const std::vector<pid_t>& processes);

// The object path of `name`: "/" then its dots as slashes and its dashes as underscores.
std::string objectPath(const std::string& name);

}  // namespace platform::ApplicationBus
