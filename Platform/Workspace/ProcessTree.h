#pragma once
#include <sys/types.h>

#include <optional>
#include <string_view>
#include <vector>

// Which process started which, as /proc shows it at the moment of asking.
namespace platform::ProcessTree {

// The process id that a /proc entry's name stands for; none for the entries that are no process.
std::optional<pid_t> processId(std::string_view name);

// The parent of `pid`; none when the process has ended or its stat cannot be read.
std::optional<pid_t> parentOf(pid_t pid);

// `pid` first, then every process below it, parents before their children: an app's script may
// leave its window to a program it starts.
std::vector<pid_t> withDescendants(pid_t pid);

}  // namespace platform::ProcessTree
