#pragma once
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "KestrinKit/Storage/TestHost.h"
#include "Platform/Executors/Executor.h"

namespace kestrin::ui::LoginItem {

// Opening the application, or one of its helpers, at login: an XDG autostart entry named after
// the bundle identifier. The desktop asks for no approval, so `needsApproval` never arises here;
// it stays a case because the settings views show it. Changes throw std::system_error.

enum class Status { on, off, needsApproval };

// An entry as the settings show it.
struct State {
    // On while the entry would start something, whatever its form or the copy it starts, so that
    // the switch can always turn it off.
    Status status = Status::off;
    // Why the entry does not start this copy, or why the switch cannot make it start this copy, in
    // the user's words; empty when there is nothing to say.
    std::string note;
    friend bool operator==(const State&, const State&) = default;
};

// Turning on from a copy other users can change, refused: the state's note already says why. A
// type of its own, as a change the system refuses can fail with the same error code.
struct CopyOthersCanChange : std::system_error {
    using std::system_error::system_error;
};

// The main application's entry, for this copy, told to `answer` through `onMain` (the main thread's
// executor): the copy may lie in a mount that hangs, and the settings ask on the window's thread,
// which never waits on a place, so the copy is read through the place layer, off that thread. A copy
// that does not answer within the layer's bound is answered with the entry alone and a note saying so.
void state(platform::Executor onMain, std::function<void(State)> answer);
// The entry `id` for the copy whose executable is `executable`, read there and then: any thread but the
// window's.
State state(const std::string& id, const std::filesystem::path& executable);
// At launch, off the window's thread, through the place layer, without waiting: an entry that is on but
// no longer starts this copy (written in an earlier form, or for a copy that has moved) is written again
// for this one, unless other users can change this copy (`Autostart::othersCanChangeCopy`). What stays
// as it was is logged, and the settings say why.
void refresh();
// Once done, `done` is told through `onMain`, with none or with the failure. Turning on follows the rule
// a launch follows: from a copy other users can change it fails with CopyOthersCanChange and writes
// nothing, and the state's note says why; from a copy that does not answer within the place layer's
// bound it fails with std::system_error (timed_out) and writes nothing, the copy read as `state` reads
// it. Turning off always removes the entry, whatever it starts. Stops the process when `testHost` is
// set ("open at login on"/"open at login off").
using Done = std::function<void(std::exception_ptr failure)>;
void set(bool on, platform::Executor onMain, Done done, bool testHost = kestrin::TestHost::isActive());
// The same for the entry `id`, named `name`, of the copy whose executable is `executable`.
void set(const std::string& id, const std::string& name, const std::filesystem::path& executable, bool on,
         platform::Executor onMain, Done done);
// The desktop's own autostart settings when installed, else the autostart folder in the file
// manager.
void openSettings();

// A helper is the bundle with that identifier in the application's Contents/Library/LoginItems, read
// there and then (the running bundle answers while the hub runs); turning on one that is not there
// throws (no such file), and one other users can change throws CopyOthersCanChange.
bool helperIsOn(const std::string& bundleId);
// Stops the process when `testHost` is set ("a helper's login item on"/"… off").
void setHelper(const std::string& bundleId, bool on, bool testHost = kestrin::TestHost::isActive());

}  // namespace kestrin::ui::LoginItem
